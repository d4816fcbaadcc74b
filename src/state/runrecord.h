// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "state/params.h"
#include "state/scoring.h"
#include "text/textfile.h"

#include <QString>
#include <QtGlobal>

#include <array>
#include <vector>

namespace mech {

class RunWitness;

// Everything the main window, the problem windows and the log share during one run. The
// program owns one and hands it to the windows; the review and the sheet make their own to
// draw variants into. Arrays are indexed from 1 (slots 1..kSlotCount, problems
// 1..problemCount()); entry 0 is unused.
struct RunRecord
{
    // The problem that slot k's button opens: one of the slot's alternatives.
    PerSlot<quint8> slotProblem{};
    // Row p holds the parameter indices of problem p, each from 1 to its range; the draw
    // sizes it for every problem of the registry.
    std::vector<ParamRow> variantParams;
    // 10 to 98, written into the log's header.
    quint8 variantNumber = 0;
    // The protocol the variant was drawn with (kDrawProtocol for a new run).
    int drawProtocol = kDrawProtocol;

    // Per slot, shared by all alternatives of the slot.
    PerSlot<qint32> slotScore{};       // 0, or kFullMarks once an answer was right
    PerSlot<qint32> slotPenalty{};     // minus the number of wrong answers
    PerSlot<qint32> slotAttempts{};    // accepted answers, right or wrong
    PerSlot<qint32> slotGivenAnswer{}; // the integer of the last accepted answer
    PerSlot<QString> slotSolution{};   // worked correct answer, "-" until the first answer

    // The text of the answer last accepted in each slot, as the field held it.
    PerSlot<QString> slotAnswerText{};

    // The time of day the log's start line carries.
    QString startTime;
    // Running number of answer lines in the log; 8 bits, so 255 is followed by 0.
    quint8 answerSerial = 0;
    // "log.txt", open from openTestLog to closeTestLog. Left closed when it could not be
    // created: the run then goes on without a log.
    TextFileWriter log;
    // The run's witness in the system journal, where the run has one (not in the review's or
    // the sheet's records): every accepted answer and the finish go to it.
    RunWitness* witness = nullptr;

    // Zero score, penalty and attempts of every slot and set every solution to "-"
    // (unansweredSolution).
    void resetScores();
    // Scoring of one accepted answer a in slot k, where e is the expected answer and solution
    // the worked answer: the slot's score and penalty as scoreAnswer gives them (a right answer
    // sets the score to kFullMarks, a wrong one lowers the penalty by 1); then the given
    // answer, the solution and the attempt count are updated.
    void recordAnswer(int k, qint32 a, qint32 e, const QString& solution);
    // slotScore[k] + slotPenalty[k].
    qint32 slotPoints(int k) const;
    // The sum of slotPoints over the slots; negative when wrong answers outweigh.
    qint32 totalPoints() const;
};

} // namespace mech
