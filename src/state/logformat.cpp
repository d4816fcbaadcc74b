// SPDX-License-Identifier: GPL-3.0-or-later
#include "logformat.h"

namespace mech {

// The parsers read the lines by hand rather than with regular expressions: the review reads
// every line of every log against each kind it could be, and matching expressions with their
// captured copies took most of that time. Each parser says the shape it takes; digits are the
// ASCII ones only, as the exam writes them.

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
std::optional<QString> timeAfter(QStringView words, QStringView line)
{
    if (!line.startsWith(words))
        return std::nullopt;
    return line.sliced(words.size()).toString();
}

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The number of ASCII digits from `from` on.
qsizetype digitsAt(QStringView line, qsizetype from)
{
    qsizetype i = from;
    while (i < line.size() && isAsciiDigit(line[i]))
        ++i;
    return i - from;
}

// Where "-?\d{1,9}" and then `after` end, read from `from`; -1 when the line does not go on so.
qsizetype numberThen(QStringView line, qsizetype from, QStringView after)
{
    qsizetype i = from;
    if (i < line.size() && line[i] == u'-')
        ++i;
    const qsizetype digits = digitsAt(line, i);
    if (digits < 1 || digits > 9 || !line.sliced(i + digits).startsWith(after))
        return -1;
    return i + digits + after.size();
}

} // namespace

QString headerLine(int variant)
{
    return QStringLiteral("****** %1 *********").arg(variant);
}

std::optional<QString> parseHeaderLine(QStringView line)
{
    // Six stars, a blank, one to nine digits, a blank, nine stars, nothing after.
    static constexpr QStringView kOpening = u"****** ";
    static constexpr QStringView kClosing = u" *********";
    if (!line.startsWith(kOpening))
        return std::nullopt;
    const qsizetype digits = digitsAt(line, kOpening.size());
    if (digits < 1 || digits > 9 || line.size() != kOpening.size() + digits + kClosing.size() ||
        !line.endsWith(kClosing))
        return std::nullopt;
    return line.sliced(kOpening.size(), digits).toString();
}

QString startLine(const QString& time)
{
    return startWords() + time;
}

std::optional<QString> parseStartLine(QStringView line)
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

std::optional<AnswerFields> parseAnswerLine(QStringView line)
{
    // One to nine digits, ") ", the time, the label with its slot number (one to nine digits,
    // perhaps after a minus), the answer as typed. The time is the shortest that lets the rest
    // of the line be a label: a " задача " inside a time that is no label's stays in the time.
    const qsizetype serialDigits = digitsAt(line, 0);
    if (serialDigits < 1 || serialDigits > 9 || !line.sliced(serialDigits).startsWith(u") "))
        return std::nullopt;
    const qsizetype timeFrom = serialDigits + 2;
    const QString slotWordsText = slotWords();
    const QString answerWordsText = answerWords();
    for (qsizetype label = line.indexOf(slotWordsText, timeFrom); label >= 0;
         label = line.indexOf(slotWordsText, label + 1)) {
        const qsizetype slotFrom = label + slotWordsText.size();
        const qsizetype textFrom = numberThen(line, slotFrom, answerWordsText);
        if (textFrom < 0)
            continue;
        return AnswerFields{
            line.first(serialDigits).toString(), line.sliced(timeFrom, label - timeFrom).toString(),
            line.sliced(slotFrom, textFrom - answerWordsText.size() - slotFrom).toString(),
            line.sliced(textFrom).toString()};
    }
    return std::nullopt;
}
QString continuedLine(const QString& time)
{
    return QStringLiteral("Тестирование продолжено ") + time;
}

std::optional<QString> parseContinuedLine(QStringView line)
{
    return timeAfter(QStringLiteral("Тестирование продолжено "), line);
}

QString endLine(const QString& time)
{
    return endWords() + time;
}

std::optional<QString> parseEndLine(QStringView line)
{
    return timeAfter(endWords(), line);
}

QString solutionsHeading()
{
    return QStringLiteral("Правильные ответы");
}

bool isSolutionsHeading(QStringView line)
{
    return line == solutionsHeading();
}

QString solutionLine(int slot, const QString& solution)
{
    return QStringLiteral("%1)").arg(slot, 3) + solution;
}

std::optional<SolutionFields> parseSolutionLine(QStringView line)
{
    // Any blanks, one to nine digits, ")", the solution: all the rest, a carriage return
    // (problem 1's begins with one) included.
    qsizetype from = 0;
    while (from < line.size() && line[from] == u' ')
        ++from;
    const qsizetype digits = digitsAt(line, from);
    if (digits < 1 || digits > 9 || !line.sliced(from + digits).startsWith(u')'))
        return std::nullopt;
    return SolutionFields{line.sliced(from, digits).toString(),
                          line.sliced(from + digits + 1).toString()};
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
