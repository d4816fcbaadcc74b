// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/mainwindow.h"
#include "problems/frame/problemwindow.h"
#include "state/runrecord.h"

#include <array>
#include <memory>

namespace mech {

class RandomSource;

// The program: the run's record and its windows. The main window comes first (its creation
// draws the variant into the record and opens the log), then each problem window when the main
// window first needs it, laid out over its row of the variant. A student sees no difference
// from windows made at start: a window made late takes the seconds label's current text and,
// after the review, the review's texts.
class ExamProgram
{
public:
    explicit ExamProgram(RandomSource& random);
    ~ExamProgram();

    MainWindow& mainWindow() { return m_mainWindow; }
    RunRecord& record() { return m_record; }
    // Shows the main window centred on the screen; the run starts with its first tick.
    void start() { m_mainWindow.showCentred(); }
    // Puts what the run has written onto the disk, as far as the disk takes it, and leaves
    // the log open: for an end from outside, which leaves the run as a killed one.
    void flushRun() { m_record.log.sync(); }

private:
    ProblemWindow* makeWindow(int p);

    // Made first and destroyed last: every window holds it.
    RunRecord m_record;
    MainWindow m_mainWindow;
    // By problem number; entry 0 unused. Destroyed before the main window.
    std::array<std::unique_ptr<ProblemWindow>, kProblemCount + 1> m_windows;
};

} // namespace mech
