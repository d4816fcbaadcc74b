/*
 * Lists which parameter columns a problem reads and walks the index combinations of those columns.
 * The counter multiplies the columns' ranges, and the walker hands one reused row to the callback
 * for each combination. Columns a problem does not read stay at 1 throughout.
 */
#include "params.h"

namespace mech {

QList<int> readColumns(int problem)
{
    switch (problem) {
    case 1:
    case 2:
    case 3:
    case 9:
        return {1, 2, 3, 4, 5, 6, 7};
    case 4:
        return {1, 2, 3, 4};
    case 5:
        return {1, 2, 4, 5, 6, 7, 8};
    case 6:
        return {1, 2, 3, 4, 5, 6};
    case 7:
        return {1, 2, 3, 4, 5, 6, 7, 8};
    case 8:
        return {1, 2, 4, 5};
    case 10:
        return {1, 2, 3, 4, 5, 6, 7, 9};
    default:
        return {};
    }
}

quint64 combinationCount(int problem)
{
    quint64 count = 1;
    for (int c : readColumns(problem))
        count *= ParamRanges[problem][c];
    return count;
}

void forEachCombination(int problem, const std::function<void(const ParamRow&)>& f)
{
    const QList<int> columns = readColumns(problem);
    if (columns.isEmpty())
        return;
    ParamRow row = firstParams();
    // An odometer over the read columns, the last one turning fastest.
    while (true) {
        f(row);
        int i = static_cast<int>(columns.size()) - 1;
        while (i >= 0) {
            const int c = columns[i];
            if (row[c] < ParamRanges[problem][c]) {
                ++row[c];
                break;
            }
            // This wheel is at its end, so it restarts at 1 and the carry moves left. With ranges
            // 2 and 3 the rows go 1-1, 1-2, 1-3, 2-1, 2-2, 2-3.
            row[c] = 1;
            --i;
        }
        if (i < 0)
            return;
    }
}

} // namespace mech
