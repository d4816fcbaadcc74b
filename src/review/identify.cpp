// SPDX-License-Identifier: GPL-3.0-or-later
#include "identify.h"

#include "problems/evaluation.h"
#include "problems/problem.h"
#include "problems/registry.h"
#include "review/rowfacts.h"
#include "review/runlog.h"
#include "state/runrecord.h"

#include <QHash>
#include <QMutex>

#include <array>

namespace mech::review {

namespace {

// The rows of problem p whose statement can show these numbers. Each problem writes its given
// values in a fixed order; its own unit reads them back into the columns behind them.
QList<ParamRow> candidateRows(int p, const QString& text)
{
    if (!isProblem(p))
        return {};
    const ProblemEntry& entry = problemEntry(p);
    ParamNarrowing n(entry.ranges, entry.columns);
    entry.narrow(StatementNumbers{text, numbersAfterEquals(text)}, n);
    return n.rows();
}

} // namespace

ParamRow normaliseRow(int problem, ParamRow row)
{
    const QList<int> read = readColumns(problem);
    for (int c = 1; c <= kParamColumns; ++c) {
        if (!read.contains(c))
            row[c] = 1;
    }
    if (problem == 10) {
        const QList<int> unused = row[9] == 1 ? QList<int>{1, 7} : QList<int>{2, 3, 4, 5};
        for (int c : unused)
            row[c] = 1;
    }
    return row;
}

QString joinStatement(const QStringList& lines)
{
    QString text;
    for (const QString& line : lines) {
        text += line;
        text += QStringLiteral("\r\n");
    }
    return text;
}

QString statementPlainText(const QString& rtf)
{
    QString text;
    text.reserve(rtf.size());
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        const QChar c = rtf[i];
        if (c == u'\\' && i + 1 < rtf.size()) {
            const QChar next = rtf[i + 1];
            const bool letter = (next >= u'a' && next <= u'z') || (next >= u'A' && next <= u'Z');
            if (!letter) {
                text += next; // "\ " is a blank, "\\" "\{" "\}" the character itself
                ++i;
                continue;
            }
            // A control word: letters, an optional signed number, one optional blank.
            qsizetype j = i + 1;
            while (j < rtf.size() &&
                   ((rtf[j] >= u'a' && rtf[j] <= u'z') || (rtf[j] >= u'A' && rtf[j] <= u'Z')))
                ++j;
            if (j < rtf.size() && rtf[j] == u'-')
                ++j;
            while (j < rtf.size() && rtf[j] >= u'0' && rtf[j] <= u'9')
                ++j;
            if (j < rtf.size() && rtf[j] == u' ')
                ++j;
            i = j - 1;
            continue;
        }
        if (c == u'{' || c == u'}' || c == u'\r' || c == u'\n')
            continue;
        text += c;
    }
    return text;
}

namespace {

SlotIdentity identifyUncached(int slot, QByteArrayView statement);

} // namespace

SlotIdentity identifyStatement(int slot, QByteArrayView statement)
{
    if (slot < 1 || slot > kSlotCount || statement.isEmpty() || statement.size() > 64 * 1024)
        return {};
    // A class shares few statements per problem (problem 1 shows only P, Q and F): each is
    // read back once per process, in a cache the threads that review runs share.
    static QMutex mutex;
    static QHash<QByteArray, SlotIdentity> cache;
    QByteArray key = statement.toByteArray();
    key.append(char('0' + slot));
    {
        const QMutexLocker lock(&mutex);
        const auto found = cache.constFind(key);
        if (found != cache.constEnd())
            return *found;
    }
    SlotIdentity identity = identifyUncached(slot, statement);
    const QMutexLocker lock(&mutex);
    if (cache.size() > 20000)
        cache.clear();
    cache.insert(key, identity);
    return identity;
}

namespace {

SlotIdentity identifyUncached(int slot, QByteArrayView statement)
{
    SlotIdentity identity;
    const QString text = decodeCp1251(statement);
    const QString plain = statementPlainText(text);
    for (int p : slotAlternatives(slot)) {
        const QList<ParamRow> candidates = candidateRows(p, plain);
        if (candidates.isEmpty())
            continue;
        for (const ParamRow& row : candidates) {
            const RowFacts facts = rowFacts(p, row);
            if (QByteArrayView(facts.statement) == statement)
                identity.rows.append(RowOutcome{row, facts.answer, facts.solution});
        }
        if (!identity.rows.isEmpty()) {
            identity.problem = p;
            return identity;
        }
    }
    return identity;
}

} // namespace

} // namespace mech::review
