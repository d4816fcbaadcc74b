#include "identify.h"

#include "platform/nullcanvas.h"
#include "problems/evaluation.h"
#include "problems/problem.h"
#include "problems/registry.h"
#include "review/runlog.h"
#include "state/runrecord.h"

#include <QHash>

#include <array>

namespace mech::review {

namespace {

// The values each column may take; a column the problem does not read holds only 1.
using Choices = std::array<QList<quint8>, 10>;

// More candidate rows than this means the numbers told too little; no statement of the ten
// problems comes near it.
constexpr qsizetype kMaxCandidates = 4096;

class Narrowing
{
public:
    explicit Narrowing(int problem) : m_problem(problem)
    {
        for (int c = 1; c <= 9; ++c)
            m_choices[c] = {1};
        for (int c : readColumns(problem)) {
            m_choices[c].clear();
            for (int v = 1; v <= problemEntry(problem).ranges[c]; ++v)
                m_choices[c].append(static_cast<quint8>(v));
        }
    }

    // Column c has the value v, if v is within its range; otherwise no row fits.
    void pin(int c, qint64 v)
    {
        if (v >= 1 && v <= problemEntry(m_problem).ranges[c])
            m_choices[c] = {static_cast<quint8>(v)};
        else
            m_choices[c].clear();
    }
    // Column c has the value num / den, when that is whole.
    void pinQuotient(int c, qint64 num, qint64 den)
    {
        if (den != 0 && num % den == 0)
            pin(c, num / den);
        else
            m_choices[c].clear();
    }
    // Column c keeps only the values for which keep is true.
    template <typename F> void keepIf(int c, F keep)
    {
        QList<quint8> kept;
        for (quint8 v : m_choices[c]) {
            if (keep(v))
                kept.append(v);
        }
        m_choices[c] = kept;
    }
    void nothing()
    {
        for (int c = 1; c <= 9; ++c)
            m_choices[c].clear();
    }

    // Every row the choices allow, up to the limit.
    QList<ParamRow> rows() const
    {
        qsizetype count = 1;
        for (int c = 1; c <= 9; ++c) {
            count *= m_choices[c].size();
            if (count == 0 || count > kMaxCandidates)
                return {};
        }
        QList<ParamRow> rows;
        rows.reserve(count);
        std::array<qsizetype, 10> at{};
        while (true) {
            ParamRow row{};
            for (int c = 1; c <= 9; ++c)
                row[c] = m_choices[c][at[c]];
            rows.append(row);
            int c = 9;
            while (c >= 1 && ++at[c] == m_choices[c].size()) {
                at[c] = 0;
                --c;
            }
            if (c < 1)
                return rows;
        }
    }

private:
    int m_problem;
    Choices m_choices;
};

// The integers that follow an "=" in the statement's text, in order (blanks after the sign
// and a minus sign are allowed; "0.6" gives 0).
QList<qint64> numbersAfterEquals(const QString& text)
{
    QList<qint64> numbers;
    for (qsizetype i = text.indexOf(u'='); i >= 0; i = text.indexOf(u'=', i + 1)) {
        qsizetype j = i + 1;
        while (j < text.size() && text[j] == u' ')
            ++j;
        bool negative = false;
        if (j < text.size() && text[j] == u'-') {
            negative = true;
            ++j;
        }
        qint64 value = 0;
        qsizetype digits = 0;
        while (j < text.size() && text[j].isDigit() && text[j].unicode() < 128 && digits < 12) {
            value = value * 10 + (text[j].unicode() - u'0');
            ++j;
            ++digits;
        }
        if (digits > 0)
            numbers.append(negative ? -value : value);
    }
    return numbers;
}

// The number after "в стержне ": the bar the truss problems ask about; -1 if none.
qint64 askedBar(const QString& text)
{
    const QString marker = QStringLiteral("в стержне ");
    const qsizetype at = text.indexOf(marker);
    if (at < 0)
        return -1;
    qint64 value = 0;
    qsizetype digits = 0;
    for (qsizetype j = at + marker.size();
         j < text.size() && text[j].unicode() >= u'0' && text[j].unicode() <= u'9' && digits < 6;
         ++j, ++digits)
        value = value * 10 + (text[j].unicode() - u'0');
    return digits > 0 ? value : -1;
}

qint64 indexIn(std::initializer_list<qint64> list, qint64 value)
{
    qint64 i = 1;
    for (qint64 v : list) {
        if (v == value)
            return i;
        ++i;
    }
    return -1;
}

// The rows of problem p whose statement can show these numbers. Each problem writes its given
// values in a fixed order; the columns behind them follow from the problem's configuration.
QList<ParamRow> candidateRows(int p, const QString& text)
{
    const QList<qint64> e = numbersAfterEquals(text);
    Narrowing n(p);
    const auto need = [&](qsizetype count) {
        if (e.size() < count)
            n.nothing();
        return e.size() >= count;
    };
    switch (p) {
    case 1: // P = c5 + 2, Q = P + c6 - 1, F = Q + c7
        if (need(3)) {
            n.pin(5, e[0] - 2);
            n.pin(6, e[1] - e[0] + 1);
            n.pin(7, e[2] - e[1]);
        }
        break;
    case 2: // F = 10 c5, BO = c6 + 4, AB = BO + c7
        if (need(3)) {
            n.pinQuotient(5, e[0], 10);
            n.pin(6, e[1] - 4);
            n.pin(7, e[2] - e[1]);
        }
        break;
    case 3: // hinges O, A, B, C written as coordinate + 1: xA = c1 - 2, yA = c4, xB = xA + c2,
            // yB = yA + c5, xC = xB + c3
        if (need(9)) {
            n.pin(1, e[2] + 1);
            n.pin(4, e[3] - 1);
            n.pin(2, e[4] - e[2]);
            n.pin(5, e[5] - e[3]);
            n.pin(3, e[6] - e[4]);
        }
        break;
    case 4: // R = c1 + 5, h = c2 + 5, v, omega = c3
        if (need(4)) {
            n.pin(1, e[0] - 5);
            n.pin(2, e[1] - 5);
            n.pin(3, e[3]);
        }
        break;
    case 5: // R2, r2 = 2 c4 + 10, R1 = r2 + c5, then omega1 = c8 (disk fixed, c7 = 1) or
            // V = c6 rho (block fixed, c7 = 2) with rho r2 or R2
        if (need(4)) {
            const qint64 r2 = e[1];
            n.pinQuotient(4, r2 - 10, 2);
            n.pin(5, e[2] - r2);
            if (text.contains(QStringLiteral("диск 1 с неподвижной осью"))) {
                n.pin(7, 1);
                n.pin(8, e[3]);
            } else {
                n.pin(7, 2);
                const qint64 v = e[3];
                const qint64 bigR = e[0];
                n.keepIf(6, [&](quint8 w) { return v == w * r2 || v == w * bigR; });
            }
        }
        break;
    case 6: // bar from c3, F = 2 b c4 with b = 4 when c5 = 2, else 3
        if (need(1)) {
            n.pin(3, indexIn({3, 4, 6, 7, 8}, askedBar(text)));
            const qint64 f = e[0];
            n.keepIf(4, [&](quint8 k) { return f == 6 * k || f == 8 * k; });
        }
        break;
    case 7: // mA = c4 + 1, mB = 2 c5, mC = c6 + 1, m1 = c1 + 1, m2 = 2 c2, m3 = c3 + 1
        if (need(6)) {
            n.pin(4, e[0] - 1);
            n.pinQuotient(5, e[1], 2);
            n.pin(6, e[2] - 1);
            n.pin(1, e[3] - 1);
            n.pinQuotient(2, e[4], 2);
            n.pin(3, e[5] - 1);
        }
        break;
    case 8: { // bar from c4, F = 3 c1, P = m c2 with m by c4
        const qint64 bar = indexIn({1, 3, 4, 5, 7}, askedBar(text));
        if (need(2)) {
            n.pin(4, bar);
            n.pinQuotient(1, e[0], 3);
            static constexpr std::array<qint64, 6> multipliers{0, 6, 4, 8, 9, 24};
            n.pinQuotient(2, e[1], bar >= 1 ? multipliers[bar] : 0);
        }
        break;
    }
    case 9: // V, RA = rA + c3, rA = c2 + 3, RB = rB + c5, rB = c4 + 3 (in cm)
        if (need(5)) {
            n.pin(2, e[2] - 3);
            n.pin(3, e[1] - e[2]);
            n.pin(4, e[4] - 3);
            n.pin(5, e[3] - e[4]);
        }
        break;
    case 10:
        // The trapezoid (c9 = 1) reads c2 to c6 and leaves c1 and c7 unused; the disk (c9 = 2)
        // reads c1, c6 and c7 and leaves c2 to c5 unused. Unused columns stay 1.
        if (text.contains(QStringLiteral("трапеции"))) {
            // V = c5, AB = h = c2 + 2, BD = h c3, OA = h, J = h² c4, m = c6
            if (need(6)) {
                n.pin(9, 1);
                n.pin(5, e[0]);
                n.pin(2, e[1] - 2);
                n.pinQuotient(3, e[2], e[1]);
                n.pinQuotient(4, e[4], e[1] * e[1]);
                n.pin(6, e[5]);
                n.pin(1, 1);
                n.pin(7, 1);
            }
        } else if (need(2)) {
            // V = 2 c1, m = c7
            n.pin(9, 2);
            n.pinQuotient(1, e[0], 2);
            n.pin(7, e[1]);
            for (int c = 2; c <= 5; ++c)
                n.pin(c, 1);
        }
        break;
    default:
        n.nothing();
    }
    return n.rows();
}

} // namespace

ParamRow normaliseRow(int problem, ParamRow row)
{
    const QList<int> read = readColumns(problem);
    for (int c = 1; c <= 9; ++c) {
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
    if (slot < 1 || slot > 5 || statement.isEmpty() || statement.size() > 64 * 1024)
        return {};
    // A class shares few statements per problem (problem 1 shows only P, Q and F): each is
    // worked out once per process.
    static QHash<QByteArray, SlotIdentity> cache;
    QByteArray key = statement.toByteArray();
    key.append(char('0' + slot));
    const auto found = cache.constFind(key);
    if (found != cache.constEnd())
        return *found;
    SlotIdentity identity = identifyUncached(slot, statement);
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
        ProblemEvaluator evaluator(p);
        for (const ParamRow& row : candidates) {
            evaluator.evaluate(row);
            if (joinStatement(evaluator.statementLines()) == text)
                identity.rows.append(RowOutcome{row, evaluator.answer(), evaluator.solution()});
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
