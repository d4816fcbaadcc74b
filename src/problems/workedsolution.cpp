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

} // namespace

QString term(double x)
{
    const QString text = isWhole(x) ? QString::number(qint64(std::nearbyint(x))) : decimals(x, 4);
    return x < 0 && text != QLatin1String("0") ? QLatin1Char('(') + text + QLatin1Char(')') : text;
}

QString shownValue(double x)
{
    if (isWhole(x))
        return QString::number(qint64(std::nearbyint(x))).replace(QLatin1Char('-'), kMinus);
    // A value with three decimals at most is shown exactly; the "=" before it is the caller's.
    const QString text = decimals(x, 3).replace(QLatin1Char('-'), kMinus);
    if (std::abs(x * 1000 - std::nearbyint(x * 1000)) < 1e-6)
        return text;
    return QStringLiteral("≈ ") + text;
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
    QString out = QStringLiteral("<p><b>Решение.</b> ") + m_method + QStringLiteral("</p>");
    int number = 0;
    for (const WorkedStep& s : m_steps) {
        out += QStringLiteral("<p>");
        if (s.hasValue)
            out += QString::number(++number) + QStringLiteral(". ");
        out += s.text;
        if (s.hasValue) {
            if (!s.text.isEmpty())
                out += QStringLiteral("<br>");
            QString formula = s.symbols;
            if (!s.expression.isEmpty())
                formula += QStringLiteral(" = ") + expressionHtml(s.expression);
            const QString value = shownValue(s.value);
            // "≈" takes the place of "=".
            formula += value.startsWith(QStringLiteral("≈")) ? QStringLiteral(" ") + value
                                                             : QStringLiteral(" = ") + value;
            if (!s.unit.isEmpty())
                formula += QStringLiteral("&nbsp;") + s.unit;
            out += formula;
        }
        out += QStringLiteral("</p>");
    }
    if (m_hasAnswer) {
        out += QStringLiteral("<p><b>Ответ:</b> ") + m_answerSymbol + QStringLiteral(" = ") +
               shownValue(m_answer);
        if (!m_answerUnit.isEmpty())
            out += QStringLiteral("&nbsp;") + m_answerUnit;
        out += QStringLiteral(".</p>");
    }
    return out;
}

} // namespace mech
