// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

namespace mech {

class MainWindow;

// The exam alone on the screen, as the exam session shows it (--full-screen): a window that
// fills the screen and holds the main window, at its own fixed size, in its middle. The main
// window's caption (the countdown) is the frame's, closing the frame asks the main window's
// close question, and every other window of the program (problem windows, message boxes)
// stands above the frame, so a kiosk compositor shows each of them centred over it instead
// of filling the screen with a window of fixed size at its top left. The desktop's exam
// makes no frame.
class FullScreenFrame : public QWidget
{
    Q_OBJECT
public:
    FullScreenFrame();
    ~FullScreenFrame() override;

    // Takes the main window into the frame's middle and shows it. The main window must be
    // destroyed before the frame.
    void hold(MainWindow& main);

protected:
    // Asks the main window, which asks the student; only its answer closes the frame.
    void closeEvent(QCloseEvent* event) override;
    // Every window the program shows from now on stands above the frame.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MainWindow* m_main = nullptr;
};

} // namespace mech
