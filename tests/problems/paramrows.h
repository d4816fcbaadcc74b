// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "problems/registry.h"
#include "state/params.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTest>

#include <functional>
#include <initializer_list>

namespace mech::test {

// A parameter row from the values of columns 1, 2, ... in order; the columns not given are 1.
inline ParamRow rowOf(std::initializer_list<int> columns)
{
    ParamRow row = firstParams();
    int c = 1;
    for (int value : columns)
        row[c++] = static_cast<quint8>(value);
    return row;
}

// The same from a list, as a data table carries it.
inline ParamRow rowOf(const QList<int>& columns)
{
    ParamRow row = firstParams();
    for (qsizetype i = 0; i < columns.size(); ++i)
        row[i + 1] = static_cast<quint8>(columns[i]);
    return row;
}

// A parameter row from a string of digits, one column each from column 1 ("1515522").
inline ParamRow rowOfDigits(const QString& digits)
{
    ParamRow row = firstParams();
    for (qsizetype i = 0; i < digits.size(); ++i)
        row[i + 1] = static_cast<quint8>(digits[i].digitValue());
    return row;
}

// The row for a failure message: "columns 1 2 1 ...", columns 1 to 9.
inline QByteArray describe(const ParamRow& row)
{
    QByteArray out("columns");
    for (int c = 1; c <= 9; ++c)
        out += ' ' + QByteArray::number(row[c]);
    return out;
}

// Runs check on every combination of the columns problem p reads and returns how many rows
// the walk gave. Once a check has failed the remaining rows are counted but not checked, as
// a failed check ends a plain loop, so one fault reports once.
inline quint64 checkEachCombination(int p, const std::function<void(const ParamRow&)>& check)
{
    quint64 rows = 0;
    forEachCombination(p, [&](const ParamRow& row) {
        ++rows;
        if (!QTest::currentTestFailed())
            check(row);
    });
    return rows;
}

} // namespace mech::test
