// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

namespace mech {

// One step of a worked solution: what it does, the formula in symbols, the same formula with
// this row's numbers and what it comes to.
struct WorkedStep
{
    QString text;       // rich text; may stand alone, without a formula
    QString symbols;    // rich text: the left side and the formula in symbols
    QString expression; // the numbers put in: plain arithmetic (+ - * / ^, sqrt(), brackets)
    double value = 0;   // what the expression comes to
    QString unit;       // rich text, after the value
    bool hasValue = false;
};

// A problem's solution for one parameter row, step by step, in Russian: the method, the steps
// and the answer. The problem builds it from the quantities of the computation that gives its
// expected answer, so the numbers shown are the numbers used.
class WorkedSolution
{
public:
    WorkedSolution() = default;
    explicit WorkedSolution(const QString& method) : m_method(method) {}

    // A step in words alone.
    WorkedSolution& say(const QString& text);
    // A step with its formula: symbols = expression = value unit.
    WorkedSolution& step(const QString& text, const QString& symbols, const QString& expression,
                         double value, const QString& unit = QString());
    // The answer the window expects, with its symbol and unit.
    WorkedSolution& answer(const QString& symbol, qint32 value, const QString& unit = QString());

    const QString& method() const { return m_method; }
    const QList<WorkedStep>& steps() const { return m_steps; }
    qint32 answerValue() const { return m_answer; }
    bool isEmpty() const { return m_method.isEmpty() && m_steps.isEmpty(); }

    // The solution as rich text of the subset Qt's text views show (paragraphs, <b>, <i>,
    // <sub>, <sup>, Unicode Greek letters).
    QString html() const;

private:
    QString m_method;
    QList<WorkedStep> m_steps;
    QString m_answerSymbol;
    QString m_answerUnit;
    qint32 m_answer = 0;
    bool m_hasAnswer = false;
};

// A number as an expression writes it: whole numbers and short decimals plainly, a fraction
// where the value is one ("(4/3)"), else four decimals; a negative one or a fraction in
// brackets so that it can follow an operator or be raised to a power.
QString term(double x);
// A value as a step shows it: whole, a short decimal, a fraction ("4/3"), or "≈" and three
// decimals when it is none of them.
QString shownValue(double x);
// The plain arithmetic of an expression as rich text: "·" for "*", "−" for "-", powers raised,
// "√" for sqrt.
QString expressionHtml(const QString& expression);

} // namespace mech
