// SPDX-License-Identifier: GPL-3.0-or-later
#include "workedsolution.h"

#include <QRegularExpression>

#include <cmath>

namespace mech {

namespace {

// Equal to a whole number but for the rounding of doubles.
bool isWhole(double x)
{
    return std::abs(x - std::nearbyint(x)) < 1e-9 * std::max(1.0, std::abs(x));
}

QString decimals(double x, int places)
{
    QString text = QString::number(x, 'f', places);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

const QString kMinus = QStringLiteral("\u2212");

// A value with three decimals at most, which a decimal shows exactly.
bool hasShortDecimals(double x)
{
    return std::abs(x * 1000 - std::nearbyint(x * 1000)) < 1e-6;
}

// The fraction n/d, d up to kLargestDenominator, that x equals but for the rounding of
// doubles; d is 0 when there is none. A larger denominator would tell a student less than
// the decimal does.
constexpr int kLargestDenominator = 999;

struct Fraction
{
    qint64 numerator = 0;
    qint64 denominator = 0;
};

Fraction fractionOf(double x)
{
    for (qint64 d = 2; d <= kLargestDenominator; ++d) {
        const double scaled = x * double(d);
        if (std::abs(scaled - std::nearbyint(scaled)) < 1e-9 * std::max(1.0, std::abs(scaled)))
            return {qint64(std::nearbyint(scaled)), d};
    }
    return {};
}

QString fractionText(const Fraction& f)
{
    return QStringLiteral("%1/%2").arg(f.numerator).arg(f.denominator);
}

} // namespace

QString term(double x)
{
    if (isWhole(x)) {
        const QString text = QString::number(qint64(std::nearbyint(x)));
        return x < 0 && text != QLatin1String("0") ? QLatin1Char('(') + text + QLatin1Char(')')
                                                   : text;
    }
    if (hasShortDecimals(x)) {
        const QString text = decimals(x, 3);
        return x < 0 ? QLatin1Char('(') + text + QLatin1Char(')') : text;
    }
    // A fraction stands in brackets, so that it can be raised to a power or divided by.
    if (const Fraction f = fractionOf(x); f.denominator != 0)
        return QLatin1Char('(') + fractionText(f) + QLatin1Char(')');
    const QString text = decimals(x, 4);
    return x < 0 ? QLatin1Char('(') + text + QLatin1Char(')') : text;
}

QString shownValue(double x)
{
    if (isWhole(x))
        return QString::number(qint64(std::nearbyint(x))).replace(QLatin1Char('-'), kMinus);
    // Exact where the value is rational: a short decimal or a fraction; the "=" before it is
    // the caller's. Only a value neither is approximated.
    if (hasShortDecimals(x))
        return decimals(x, 3).replace(QLatin1Char('-'), kMinus);
    if (const Fraction f = fractionOf(x); f.denominator != 0)
        return fractionText(f).replace(QLatin1Char('-'), kMinus);
    return QStringLiteral("≈ ") + decimals(x, 3).replace(QLatin1Char('-'), kMinus);
}

QString expressionHtml(const QString& expression)
{
    QString html = expression;
    html.replace(QStringLiteral("sqrt("), QStringLiteral("√("));
    static const QRegularExpression power(QStringLiteral("\\^(\\d+)"));
    html.replace(power, QStringLiteral("<sup>\\1</sup>"));
    html.replace(QLatin1Char('*'), QStringLiteral("·"));
    // A binary minus or plus stands between blanks, a sign does not.
    static const QRegularExpression binary(QStringLiteral("(?<=[\\d)a-zA-Z>])\\s*([+\\-])\\s*"));
    html.replace(binary, QStringLiteral(" \\1 "));
    html.replace(QLatin1Char('-'), kMinus);
    return html;
}

WorkedSolution& WorkedSolution::say(const QString& text)
{
    WorkedStep s;
    s.text = text;
    m_steps.append(s);
    return *this;
}

WorkedSolution& WorkedSolution::step(const QString& text, const QString& symbols,
                                     const QString& expression, double value, const QString& unit)
{
    WorkedStep s;
    s.text = text;
    s.symbols = symbols;
    s.expression = expression;
    s.value = value;
    s.unit = unit;
    s.hasValue = true;
    m_steps.append(s);
    return *this;
}

WorkedSolution& WorkedSolution::answer(const QString& symbol, qint32 value, const QString& unit)
{
    m_answerSymbol = symbol;
    m_answer = value;
    m_answerUnit = unit;
    m_hasAnswer = true;
    return *this;
}

QString WorkedSolution::html() const
{
    // A formula is a paragraph of its own that never breaks: "2 рад/" and "с" on two lines, or
    // "δs/" and "2." at a line's start, would read as something else.
    const QString formulaParagraph = QStringLiteral("<p style=\"white-space:nowrap\">");
    QString out = QStringLiteral("<p><b>Решение.</b> ") + m_method + QStringLiteral("</p>");
    int number = 0;
    for (const WorkedStep& s : m_steps) {
        if (!s.hasValue) {
            out += QStringLiteral("<p>") + s.text + QStringLiteral("</p>");
            continue;
        }
        const QString label = QString::number(++number) + QStringLiteral(". ");
        if (!s.text.isEmpty())
            out +=
                QStringLiteral("<p>") + label + s.text + QStringLiteral("</p>") + formulaParagraph;
        else
            out += formulaParagraph + label;
        QString formula = s.symbols;
        const QString value = shownValue(s.value);
        // Numbers that are already the value are not written twice ("= 60 = 60").
        const QString numbers = expressionHtml(s.expression);
        if (!numbers.isEmpty() && numbers != value)
            formula += QStringLiteral(" = ") + numbers;
        // "≈" takes the place of "=".
        formula += value.startsWith(QStringLiteral("≈")) ? QStringLiteral(" ") + value
                                                         : QStringLiteral(" = ") + value;
        if (!s.unit.isEmpty())
            formula += QStringLiteral("&nbsp;") + s.unit;
        out += formula + QStringLiteral("</p>");
    }
    if (m_hasAnswer) {
        out += formulaParagraph + QStringLiteral("<b>Ответ:</b> ") + m_answerSymbol +
               QStringLiteral(" = ") + shownValue(m_answer);
        if (!m_answerUnit.isEmpty())
            out += QStringLiteral("&nbsp;") + m_answerUnit;
        out += QStringLiteral(".</p>");
    }
    return out;
}

} // namespace mech
