// SPDX-License-Identifier: GPL-3.0-or-later
#include "logformat.h"

#include <QRegularExpression>

namespace mech {

namespace {

QString startWords()
{
    return QStringLiteral("Начало тестирования ");
}

QString endWords()
{
    return QStringLiteral("Конец тестирования ");
}

// An answer's label is these words around the slot number.
QString slotWords()
{
    return QStringLiteral(" задача ");
}

QString answerWords()
{
    return QStringLiteral(". Дан ответ ");
}

// The time of a line that is these words and the time.
std::optional<QString> timeAfter(const QString& words, const QString& line)
{
    if (!line.startsWith(words))
        return std::nullopt;
    return line.mid(words.size());
}

} // namespace

QString headerLine(int variant)
{
    return QStringLiteral("****** %1 *********").arg(variant);
}

std::optional<QString> parseHeaderLine(const QString& line)
{
    static const QRegularExpression re(QStringLiteral("^\\*{6} (\\d{1,9}) \\*{9}$"));
    const QRegularExpressionMatch m = re.match(line);
    if (!m.hasMatch())
        return std::nullopt;
    return m.captured(1);
}

QString startLine(const QString& time)
{
    return startWords() + time;
}

std::optional<QString> parseStartLine(const QString& line)
{
    return timeAfter(startWords(), line);
}

QString logLabel(int slot)
{
    return slotWords() + QString::number(slot) + answerWords();
}

QString answerLine(int serial, const QString& time, const QString& label, const QString& text)
{
    return QString::number(serial) + QStringLiteral(") ") + time + label + text;
}

std::optional<AnswerFields> parseAnswerLine(const QString& line)
{
    static const QRegularExpression re(
        QStringLiteral("^(\\d{1,9})\\) (.*?)") + QRegularExpression::escape(slotWords()) +
        QStringLiteral("(-?\\d{1,9})") + QRegularExpression::escape(answerWords()) +
        QStringLiteral("(.*)$"));
    const QRegularExpressionMatch m = re.match(line);
    if (!m.hasMatch())
        return std::nullopt;
    return AnswerFields{m.captured(1), m.captured(2), m.captured(3), m.captured(4)};
}

QString continuedLine(const QString& time)
{
    return QStringLiteral("Тестирование продолжено ") + time;
}

std::optional<QString> parseContinuedLine(const QString& line)
{
    return timeAfter(QStringLiteral("Тестирование продолжено "), line);
}

QString endLine(const QString& time)
{
    return endWords() + time;
}

std::optional<QString> parseEndLine(const QString& line)
{
    return timeAfter(endWords(), line);
}

QString solutionsHeading()
{
    return QStringLiteral("Правильные ответы");
}

bool isSolutionsHeading(const QString& line)
{
    return line == solutionsHeading();
}

QString solutionLine(int slot, const QString& solution)
{
    return QStringLiteral("%1)").arg(slot, 3) + solution;
}

std::optional<SolutionFields> parseSolutionLine(const QString& line)
{
    // The solution may hold a carriage return (problem 1's begins with one).
    static const QRegularExpression re(QStringLiteral("^ *(\\d{1,9})\\)(.*)$"),
                                       QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = re.match(line);
    if (!m.hasMatch())
        return std::nullopt;
    return SolutionFields{m.captured(1), m.captured(2)};
}

QString unansweredSolution()
{
    return QStringLiteral("-");
}

bool isUnanswered(const QString& solution)
{
    return solution == unansweredSolution();
}

} // namespace mech
