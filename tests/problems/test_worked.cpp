// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/rounding.h"
#include "problems/evaluation.h"
#include "problems/registry.h"
#include "problems/workedsolution.h"

#include <QRandomGenerator>
#include <QTest>

#include <cmath>
#include <optional>

using namespace mech;

namespace {

// The arithmetic a step writes with its numbers: + - * / ^, unary minus, brackets, sqrt().
// Evaluated here on its own, so a number put in the wrong place shows as a wrong value.
class Arithmetic
{
public:
    explicit Arithmetic(const QString& text) : m_text(text) { m_text.remove(QLatin1Char(' ')); }

    std::optional<double> value()
    {
        const std::optional<double> v = sum();
        if (!v || m_pos != m_text.size())
            return std::nullopt;
        return v;
    }

private:
    bool take(QChar c)
    {
        if (m_pos < m_text.size() && m_text[m_pos] == c) {
            ++m_pos;
            return true;
        }
        return false;
    }
    std::optional<double> sum()
    {
        std::optional<double> v = product();
        while (v) {
            if (take(QLatin1Char('+'))) {
                const auto r = product();
                v = r ? std::optional(*v + *r) : std::nullopt;
            } else if (take(QLatin1Char('-'))) {
                const auto r = product();
                v = r ? std::optional(*v - *r) : std::nullopt;
            } else {
                break;
            }
        }
        return v;
    }
    std::optional<double> product()
    {
        std::optional<double> v = unary();
        while (v) {
            if (take(QLatin1Char('*'))) {
                const auto r = unary();
                v = r ? std::optional(*v * *r) : std::nullopt;
            } else if (take(QLatin1Char('/'))) {
                const auto r = unary();
                v = r && *r != 0 ? std::optional(*v / *r) : std::nullopt;
            } else {
                break;
            }
        }
        return v;
    }
    std::optional<double> unary()
    {
        if (take(QLatin1Char('-'))) {
            const auto v = unary();
            return v ? std::optional(-*v) : std::nullopt;
        }
        return power();
    }
    std::optional<double> power()
    {
        const auto base = primary();
        if (base && take(QLatin1Char('^'))) {
            const auto e = unary();
            return e ? std::optional(std::pow(*base, *e)) : std::nullopt;
        }
        return base;
    }
    std::optional<double> primary()
    {
        if (m_text.mid(m_pos).startsWith(QLatin1String("sqrt("))) {
            m_pos += 4;
            const auto v = primary();
            return v && *v >= 0 ? std::optional(std::sqrt(*v)) : std::nullopt;
        }
        if (take(QLatin1Char('('))) {
            const auto v = sum();
            return v && take(QLatin1Char(')')) ? v : std::nullopt;
        }
        const qsizetype start = m_pos;
        while (m_pos < m_text.size() && (m_text[m_pos].isDigit() || m_text[m_pos] == u'.'))
            ++m_pos;
        bool ok = false;
        const double v = m_text.mid(start, m_pos - start).toDouble(&ok);
        return ok ? std::optional(v) : std::nullopt;
    }

    QString m_text;
    qsizetype m_pos = 0;
};

// Every row where the problem has few, else a seeded sample.
QList<ParamRow> rowsOf(int p)
{
    QList<ParamRow> rows;
    if (combinationCount(p) <= 30000) {
        forEachCombination(p, [&](const ParamRow& row) { rows << row; });
        return rows;
    }
    QRandomGenerator random(quint32(2300 + p));
    for (int i = 0; i < 3000; ++i) {
        ParamRow row = firstParams();
        for (int c : readColumns(p))
            row[c] = quint8(1 + random.bounded(int(problemEntry(p).ranges[c])));
        rows << row;
    }
    return rows;
}

QString rowText(const ParamRow& row)
{
    QStringList parts;
    for (int c = 1; c <= 9; ++c)
        parts << QString::number(row[c]);
    return parts.join(QLatin1Char(','));
}

} // namespace

class TestWorked : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void arithmetic_data();
    void arithmetic();
    void everyRow_data();
    void everyRow();
    void rendersSteps();
};

void TestWorked::arithmetic_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::newRow("precedence") << "2+3*4-6/2" << 11.0;
    QTest::newRow("minus before a power") << "-2^2*6" << -24.0;
    QTest::newRow("bracketed negative") << "(-3)*(-4)" << 12.0;
    QTest::newRow("root") << "sqrt(3^2+4^2)" << 5.0;
    QTest::newRow("decimals") << "0.8*50" << 40.0;
}

void TestWorked::arithmetic()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    const std::optional<double> v = Arithmetic(text).value();
    QVERIFY(v);
    QCOMPARE(*v, value);
    QVERIFY(!Arithmetic(text + QLatin1Char(')')).value());
}

void TestWorked::everyRow_data()
{
    QTest::addColumn<int>("p");
    for (int p = 1; p <= kProblemCount; ++p)
        QTest::addRow("problem %d", p) << p;
}

// For each row: the solution ends in the expected answer, the last computed step comes to it
// (problem 9 keeps the whole part of the load's speed), and each step's numbers, worked out
// anew, give the value the step states.
void TestWorked::everyRow()
{
    QFETCH(int, p);
    ProblemEvaluator evaluator(p);
    int checkedSteps = 0;
    for (const ParamRow& row : rowsOf(p)) {
        evaluator.configure(row);
        const WorkedSolution w = evaluator.workedSolution();
        const QString where = QStringLiteral("problem %1 row %2").arg(p).arg(rowText(row));
        QVERIFY2(!w.method().isEmpty(), qPrintable(where));
        QVERIFY2(w.answerValue() == evaluator.answer(), qPrintable(where));
        QVERIFY2(w.html().contains(QStringLiteral("<b>Ответ:</b>")), qPrintable(where));
        const WorkedStep* last = nullptr;
        for (const WorkedStep& s : w.steps()) {
            if (!s.hasValue)
                continue;
            last = &s;
            if (s.expression.isEmpty())
                continue;
            const std::optional<double> v = Arithmetic(s.expression).value();
            QVERIFY2(v, qPrintable(where + QStringLiteral(": ") + s.expression));
            const double tolerance = std::max(1e-6, 1e-3 * std::abs(s.value));
            QVERIFY2(
                std::abs(*v - s.value) <= tolerance,
                qPrintable(
                    where +
                    QStringLiteral(": %1 = %2, stated %3").arg(s.expression).arg(*v).arg(s.value)));
            ++checkedSteps;
        }
        QVERIFY2(last, qPrintable(where));
        const qint32 finalNumber =
            p == 9 ? qint32(std::trunc(last->value + 1e-9)) : roundHalfEven(last->value);
        QVERIFY2(finalNumber == evaluator.answer(),
                 qPrintable(where + QStringLiteral(": last step %1, answer %2")
                                        .arg(last->value)
                                        .arg(evaluator.answer())));
    }
    QVERIFY(checkedSteps > 0);
}

// The rich text shows each step's formula with its numbers and value, and the answer.
void TestWorked::rendersSteps()
{
    WorkedSolution w(QStringLiteral("Метод"));
    w.say(QStringLiteral("Слова."));
    w.step(QStringLiteral("Шаг:"), QStringLiteral("a<sub>x</sub>"), QStringLiteral("-2^2*(-3)"), 12,
           QStringLiteral("см"));
    w.step(QString(), QStringLiteral("b"), QStringLiteral("2/3"), 2.0 / 3);
    w.step(QString(), QStringLiteral("c"), QStringLiteral("3/5"), 3.0 / 5);
    w.answer(QStringLiteral("a"), -12, QStringLiteral("см"));
    const QString html = w.html();
    QVERIFY(html.contains(QStringLiteral("a<sub>x</sub> = −2<sup>2</sup>·(−3) = 12&nbsp;см")));
    QVERIFY(html.contains(QStringLiteral("b = 2/3 ≈ 0.667")));
    QVERIFY(html.contains(QStringLiteral("c = 3/5 = 0.6")));
    QVERIFY(html.contains(QStringLiteral("<b>Ответ:</b> a = −12&nbsp;см.")));
    QVERIFY(html.indexOf(QStringLiteral("Слова.")) < html.indexOf(QStringLiteral("1. Шаг:")));
}

QTEST_GUILESS_MAIN(TestWorked)
#include "test_worked.moc"
