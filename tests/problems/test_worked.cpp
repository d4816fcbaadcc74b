// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/fonts.h"
#include "platform/recordingcanvas.h"
#include "platform/rounding.h"
#include "problems/evaluation.h"
#include "problems/registry.h"
#include "problems/workedsolution.h"
#include "text/rtfreader.h"
#include "text/textfile.h"

#include <QAbstractTextDocumentLayout>
#include <QMap>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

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
    void shownValues_data();
    void shownValues();
    void namesFromTheFigure_data();
    void namesFromTheFigure();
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
    for (int p = 1; p <= problemCount(); ++p)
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
        evaluator.evaluate(row);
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
    QVERIFY(html.contains(QStringLiteral("<b>Ответ:</b> a = −12&nbsp;см.")));
    QVERIFY(html.indexOf(QStringLiteral("Слова.")) < html.indexOf(QStringLiteral("1. Шаг:")));

    // Each formula is a paragraph the view never breaks.
    QTextDocument document;
    document.setHtml(html);
    document.setTextWidth(60);
    // Lays the document out.
    QVERIFY(document.size().width() > 60);
    int formulas = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (!block.text().contains(QLatin1Char('=')))
            continue;
        ++formulas;
        QVERIFY2(block.blockFormat().nonBreakableLines(), qPrintable(block.text()));
        QCOMPARE(block.layout()->lineCount(), 1);
    }
    QCOMPARE(formulas, 4);
}

// A value as a step shows it: exact where it is rational, the numbers not written again when
// they are the value.
void TestWorked::shownValues_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("shown");
    QTest::newRow("whole") << "60" << 60.0 << "x = 60&nbsp;Н";
    QTest::newRow("whole from numbers") << "2*30" << 60.0 << "x = 2·30 = 60&nbsp;Н";
    QTest::newRow("short decimal") << "3/5" << 0.6 << "x = 3/5 = 0.6&nbsp;Н";
    QTest::newRow("thirds") << "8/6" << 8.0 / 6 << "x = 8/6 = 4/3&nbsp;Н";
    QTest::newRow("a fraction alone") << "2/3" << 2.0 / 3 << "x = 2/3&nbsp;Н";
    QTest::newRow("negative fraction") << "-2/14" << -1.0 / 7 << "x = −2/14 = −1/7&nbsp;Н";
    QTest::newRow("irrational") << "sqrt(2)" << std::sqrt(2.0) << "x = √(2) ≈ 1.414&nbsp;Н";
    QTest::newRow("fraction squared")
        << "63*(4/3)^2/2" << 56.0 << "x = 63·(4/3)<sup>2</sup>/2 = 56&nbsp;Н";
}

void TestWorked::shownValues()
{
    QFETCH(QString, expression);
    QFETCH(double, value);
    QFETCH(QString, shown);
    WorkedSolution w(QStringLiteral("Метод"));
    w.step(QString(), QStringLiteral("x"), expression, value, QStringLiteral("Н"));
    QVERIFY2(w.html().contains(QStringLiteral("1. ") + shown), qPrintable(w.html()));
    // What an expression writes of a value works out to it again.
    const std::optional<double> again = Arithmetic(term(value)).value();
    QVERIFY(again);
    QVERIFY(std::abs(*again - value) < 1e-4);
}

namespace {

// A solution's text in plain letters: a subscript joined to its letter by "_" (v<sub>B</sub>
// is v_B), powers, roots and tags dropped.
QString plainNames(QString html)
{
    static const QRegularExpression sub(QStringLiteral("<sub>([^<]*)</sub>"));
    static const QRegularExpression sup(QStringLiteral("<sup>[^<]*</sup>"));
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    html.replace(sub, QStringLiteral("_{\\1}"));
    html.remove(sup);
    html.remove(tag);
    html.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
    // δ and Δ mark a small change of the name after them, Σ a sum: signs, no names.
    for (const char16_t sign : {u'δ', u'Δ', u'Σ'})
        html.remove(QChar(sign));
    return html;
}

// The names a text uses: single Latin or Greek letters with their subscripts; two or more
// capitals in a row are points (PB: P and B), left out when only the names a formula defines
// are asked for (a segment's points are never defined by it); words (sin, sqrt) are no names.
QSet<QString> namesIn(const QString& plain, bool points = true)
{
    static const QRegularExpression name(QStringLiteral(
        "(?<![\\p{L}\\d])([A-Za-z\\x{391}-\\x{3C9}]+)(?:(_\\{[^}]*\\})|(?![\\p{L}_]))"));
    QSet<QString> names;
    for (auto it = name.globalMatch(plain); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString letters = m.captured(1);
        if (letters.size() == 1)
            names << letters + m.captured(2);
        else if (points && m.captured(2).isEmpty() && letters == letters.toUpper() &&
                 letters[0] <= QLatin1Char('Z'))
            for (const QChar c : letters)
                names << QString(c);
    }
    return names;
}

// The names problem p's figure and statement show for a row: the figure's labels (the Symbol
// face's Latin letters as Greek), the statement's letters with their subscripts.
QSet<QString> shownNames(int p, const ParamRow& row)
{
    const FigureView view = figureView(p);
    RecordingCanvas canvas(view.panel.width(), view.panel.height());
    startFigurePaint(view, canvas);
    std::unique_ptr<Problem> problem = makeProblem(p, row);
    problem->draw(canvas);
    QString labels;
    for (const DrawCall& call : canvas.calls(DrawCall::Kind::Text))
        labels += QLatin1Char(' ') +
                  (isSymbolFace(call.font.face) ? symbolToGreek(call.text) : call.text);
    QSet<QString> names = namesIn(labels);
    // Labels drawn letter and index apart (v, then 1 beside it) name v_1 as well.
    static const QRegularExpression index(QStringLiteral("^[A-Za-z\\x{391}-\\x{3C9}]$"));
    for (const DrawCall& call : canvas.calls(DrawCall::Kind::Text)) {
        const QString text = isSymbolFace(call.font.face) ? symbolToGreek(call.text) : call.text;
        if (index.match(text).hasMatch())
            for (const DrawCall& other : canvas.calls(DrawCall::Kind::Text))
                names << text + QStringLiteral("_{") + other.text + QLatin1Char('}');
    }
    QTextDocument statement;
    loadRtf(encodeLines(problem->statementLines()), statement);
    QString plain;
    for (QTextBlock block = statement.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            plain += fragment.charFormat().baselineOffset() < 0
                         ? QStringLiteral("_{") + fragment.text().trimmed() + QLatin1Char('}')
                         : fragment.text();
        }
        plain += QLatin1Char(' ');
    }
    plain.replace(QChar(0x2212), QLatin1Char('-'));
    return names + namesIn(plain);
}

} // namespace

void TestWorked::namesFromTheFigure_data()
{
    QTest::addColumn<int>("p");
    for (int p = 1; p <= problemCount(); ++p)
        QTest::addRow("problem %d", p) << p;
}

// Every name a step's formula uses is one the figure or the statement shows, one the solution
// has introduced in words before, or the one the formula itself defines (left of its first
// "=", a segment's points excepted). A name no reader can find — a centre called C in a figure
// that labels it A — fails.
void TestWorked::namesFromTheFigure()
{
    QFETCH(int, p);
    ProblemEvaluator evaluator(p);
    QList<ParamRow> rows = rowsOf(p);
    if (rows.size() > 400)
        rows = rows.mid(0, 400);
    // Each name missing in a formula, with the first row that shows it.
    QMap<QString, QString> unknownNames;
    for (const ParamRow& row : std::as_const(rows)) {
        evaluator.evaluate(row);
        const WorkedSolution w = evaluator.workedSolution();
        QSet<QString> known = shownNames(p, row) + namesIn(plainNames(w.method()));
        for (const WorkedStep& s : w.steps()) {
            known += namesIn(plainNames(s.text));
            if (!s.hasValue)
                continue;
            const QString formula = plainNames(s.symbols);
            const qsizetype equals = formula.indexOf(QLatin1Char('='));
            known += namesIn(formula.left(std::max<qsizetype>(equals, 0)), false);
            for (const QString& name : namesIn(formula) - known) {
                const QString where = QStringLiteral("%1 in «%2»").arg(name, formula);
                if (!unknownNames.contains(where))
                    unknownNames.insert(where, rowText(row));
            }
        }
    }
    QStringList told;
    for (auto it = unknownNames.cbegin(); it != unknownNames.cend(); ++it)
        told << it.key() + QStringLiteral(" (row ") + it.value() + QLatin1Char(')');
    QVERIFY2(told.isEmpty(), qPrintable(told.join(QLatin1Char('\n'))));
}

QTEST_MAIN(TestWorked)
#include "test_worked.moc"
