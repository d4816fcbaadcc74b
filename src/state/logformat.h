// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace mech {

// The lines of the run's log. A run writes them in this order:
//
//   ****** 57 *********                        the header, with the variant number
//   Начало тестирования 10:00:00               the start
//   1) 10:01:02 задача 2. Дан ответ -12        one line per accepted answer
//   Тестирование продолжено 10:20:00           a run continued after a cut (only then)
//   Конец тестирования 10:40:00                the end
//   Правильные ответы                          the heading of the solutions
//     1)\r I= -36+(168)+(0)= 132               one line per slot: its solution,
//     2)-                                      or the unanswered marker
//
// Each kind of line has its builder and, beside it, its parser; the exam writes with the one
// and mechanics-review reads with the other. A parser takes one line without its line end and
// gives the line's fields as the text holds them, or nothing when the line is not of its kind.
// The fields stay text: judging them (a number out of range, an answer out of order) is the
// reader's part, and it quotes them as they stand.

// "****** <variant> *********".
QString headerLine(int variant);
// The variant's digits (one to nine).
std::optional<QString> parseHeaderLine(QStringView line);

// "Начало тестирования <time>".
QString startLine(const QString& time);
// The time.
std::optional<QString> parseStartLine(QStringView line);

// " задача K. Дан ответ ": what an answer line holds between the time and the answer.
QString logLabel(int slot);
// "<serial>) <time><label><text>"; the exam's label is logLabel(slot).
QString answerLine(int serial, const QString& time, const QString& label, const QString& text);
struct AnswerFields
{
    QString serial; // one to nine digits
    QString time;
    QString slot; // one to nine digits, perhaps after a minus
    QString text; // as typed
};
// Reads the label logLabel writes; the time ends at its first " задача ".
std::optional<AnswerFields> parseAnswerLine(QStringView line);

// "Тестирование продолжено <time>": a run cut by a crash and continued by the next start, at
// that time; it stands after the answers given before the cut.
QString continuedLine(const QString& time);
// The time.
std::optional<QString> parseContinuedLine(QStringView line);

// "Конец тестирования <time>".
QString endLine(const QString& time);
// The time.
std::optional<QString> parseEndLine(QStringView line);

// "Правильные ответы".
QString solutionsHeading();
bool isSolutionsHeading(QStringView line);

// "  k)<solution>": the slot number right-aligned in three places, then the solution as it is.
// Problem 1's solution begins with a carriage return; it stays inside the line.
QString solutionLine(int slot, const QString& solution);
struct SolutionFields
{
    QString slot; // one to nine digits
    QString solution;
};
// Any blanks before the number are read.
std::optional<SolutionFields> parseSolutionLine(QStringView line);

// "-": the solution of a slot with no accepted answer, in the record and in the log.
QString unansweredSolution();
bool isUnanswered(const QString& solution);

} // namespace mech
