#pragma once

#include "app/mainwindow.h"
#include "problems/frame/problemwindows.h"

#include <array>
#include <memory>

namespace mech {

class RandomSource;

// The program's windows: the main window first (its creation draws the variant and opens the
// log), then each problem window when the main window first needs it, laid out over its row of
// the variant. A student sees no difference from windows made at start: a window made late
// takes the seconds label's current text and, after the review, the review's texts.
class ExamProgram
{
public:
    explicit ExamProgram(RandomSource& random);
    ~ExamProgram();

    TForm1& mainWindow() { return form1; }
    // Shows the main window centred on the screen; the run starts with its first tick.
    void start() { form1.showCentred(); }

private:
    ProblemWindow* makeWindow(int p);

    TForm1 form1;
    // By problem number; entry 0 unused. Destroyed before the main window.
    std::array<std::unique_ptr<ProblemWindow>, 11> m_windows;
};

} // namespace mech
