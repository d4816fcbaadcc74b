// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/mainwindow.h"
#include "problems/frame/problemwindow.h"
#include "state/runrecord.h"

#include <QDateTime>

#include <array>
#include <memory>
#include <vector>

namespace mech {

class RandomSource;
class RunWitness;
struct CutRun;

// The program: the run's record and its windows. The main window comes first, over the record
// the program then fills (startNewRun, or a cut run taken up again), then each problem window
// when the main window first needs it, laid out over its row of the variant. A student sees no
// difference from windows made at start: a window made late takes the seconds label's current text
// and, after the review, the review's texts.
class ExamProgram
{
public:
    // A new run of this many minutes.
    explicit ExamProgram(RandomSource& random, int minutes = 40);
    // A cut run taken up again: the variant drawn again from random (seeded as the run's
    // record says), the answers of the log scored again. With time left after the seconds the
    // run has gone and no finish, the log goes on with a line saying so and the countdown goes
    // on from them; otherwise the review is shown and takes no answer, and closing it gives
    // the log its closing lines (at the finish, or at the deadline).
    ExamProgram(RandomSource& random, const CutRun& cut, qint64 elapsedSeconds);
    ~ExamProgram();

    MainWindow& mainWindow() { return m_mainWindow; }
    RunRecord& record() { return m_record; }
    const RunRecord& record() const { return m_record; }
    // Shows the main window centred on the screen; the run starts with its first tick.
    void start() { m_mainWindow.showCentred(); }
    // Puts what the run has written onto the disk, as far as the disk takes it, and leaves
    // the log open: for an end from outside, which leaves the run as a killed one.
    void flushRun() { m_record.log.sync(); }
    // Whether this start found a cut run finished or with its time run out (its review is
    // shown).
    bool closedCutRun() const { return m_closedCutRun; }
    // The run's witness in the system journal; every answer and the finish go to it.
    void setWitness(std::unique_ptr<RunWitness> witness);
    RunWitness* witness() { return m_witness.get(); }

private:
    ProblemWindow* makeWindow(int p);

    // Made first and destroyed last: every window holds it.
    RunRecord m_record;
    // Destroyed after the windows that report to it.
    std::unique_ptr<RunWitness> m_witness;
    MainWindow m_mainWindow;
    // By problem number, for every problem of the registry; entry 0 unused. Destroyed before
    // the main window.
    std::vector<std::unique_ptr<ProblemWindow>> m_windows =
        std::vector<std::unique_ptr<ProblemWindow>>(problemCount() + 1);
    bool m_closedCutRun = false;
};

// A new run in the record: the scores reset, the variant drawn from random and "log.txt" opened
// in the working directory; what failed is told in one box.
void startNewRun(RunRecord& record, RandomSource& random);

// Scores the answers of a cut run's log into the record, whose variant is drawn: attempts,
// points, last answers and their texts, solutions and the answer serial, as the run left them.
void scoreCutRunAnswers(RunRecord& record, const CutRun& cut);

} // namespace mech
