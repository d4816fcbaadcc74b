#pragma once

#include "app/mainwindow.h"
#include "problems/frame/problemwindows.h"

namespace mech {

class RandomSource;

// The program's eleven windows, made in the entry's order: the main window first (its creation
// draws the variant and opens the log), then the ten problem windows, hidden, each laying
// itself out over its row of the variant.
class ExamProgram
{
public:
    explicit ExamProgram(RandomSource& random);

    TForm1& mainWindow() { return form1; }
    // Shows the main window centred on the screen; the run starts with its first tick.
    void start() { form1.showCentred(); }

private:
    TForm1 form1;
    Tprobl1 probl1;
    Tprobl2 probl2;
    Tprobl3 probl3;
    Tprobl4 probl4;
    Tprobl5 probl5;
    Tprobl6 probl6;
    Tprobl7 probl7;
    Tpr8 pr8;
    Tprobl9 probl9;
    Tpr10 pr10;
};

} // namespace mech
