#pragma once

#include <QtGlobal>

#include <QList>

#include <array>
#include <functional>

namespace mech {

// The nine parameter indices of one problem, columns 1 to 9 (entry 0 is unused).
using ParamRow = std::array<quint8, 10>;

// How many values each parameter index can take: row p is problem p, column c its index c.
// Rows and columns start at 1; an index is drawn from 1 to its range.
inline constexpr std::array<std::array<quint8, 10>, 11> ParamRanges{{
    {},
    {0, 7, 2, 2, 2, 2, 2, 2, 2, 2},
    {0, 2, 2, 2, 4, 5, 2, 2, 2, 2},
    {0, 5, 5, 5, 5, 5, 2, 2, 2, 2},
    {0, 5, 5, 3, 4, 3, 5, 2, 2, 2},
    {0, 2, 2, 2, 10, 3, 7, 2, 2, 2},
    {0, 2, 2, 5, 20, 2, 2, 2, 2, 2},
    {0, 8, 8, 8, 8, 8, 8, 2, 3, 2},
    {0, 4, 4, 5, 5, 3, 5, 2, 2, 2},
    {0, 5, 3, 3, 3, 3, 2, 5, 2, 2},
    {0, 4, 3, 3, 8, 3, 2, 5, 2, 2},
}};

// A row with every index 1 (the worked example of most problems).
inline ParamRow firstParams()
{
    ParamRow row{};
    for (int c = 1; c <= 9; ++c)
        row[c] = 1;
    return row;
}

// The parameter columns a problem reads; the others never change its content.
QList<int> readColumns(int problem);
// How many combinations of the columns it reads a problem has.
quint64 combinationCount(int problem);
// Calls f with every combination of the columns the problem reads (the others 1), column 1
// changing slowest. The row passed is the same object each time.
void forEachCombination(int problem, const std::function<void(const ParamRow&)>& f);

} // namespace mech
