// SPDX-License-Identifier: GPL-3.0-or-later
#include "rowfacts.h"

#include "problems/evaluation.h"
#include "review/identify.h"
#include "text/textfile.h"

#include <QHash>
#include <QMutex>

namespace mech::review {

RowFacts rowFacts(int p, const ParamRow& row)
{
    // The process's one cache of rows worked out, shared by the threads that review runs; a
    // copy goes out (its texts are shared, not copied).
    static QMutex mutex;
    static QHash<QByteArray, RowFacts> cache;
    QByteArray key(reinterpret_cast<const char*>(row.data()), qsizetype(row.size()));
    key.append(char(p));
    {
        const QMutexLocker lock(&mutex);
        const auto found = cache.constFind(key);
        if (found != cache.constEnd())
            return *found;
    }
    ProblemEvaluator evaluator(p);
    evaluator.evaluate(row);
    RowFacts facts{evaluator.answer(), evaluator.solution(),
                   TextFileWriter::encode(joinStatement(evaluator.statementLines()))};
    const QMutexLocker lock(&mutex);
    if (cache.size() > 50000)
        cache.clear();
    cache.insert(key, facts);
    return facts;
}

} // namespace mech::review
