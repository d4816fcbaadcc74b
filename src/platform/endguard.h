// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

namespace mech {

// The exit status of a run whose display went away (the desktop session ended, the X server
// died): the run is left as one that was cut, its log without closing lines.
inline constexpr int kDisplayLostExitStatus = 3;

// Ends that come from outside the program: SIGTERM and SIGHUP (logout, shutdown, a closed
// terminal) and the toolkit ending the process when its display is lost. Each first calls the
// program's flush, which puts what the run has written onto the disk; the run is then left as a
// killed run (no closing lines), which the next start can take up.
//
// The signals reach the event loop through a pipe that their handler writes one byte into (the
// only thing a handler may safely do); the rest runs as an ordinary event. One guard per
// process.
class EndGuard : public QObject
{
    Q_OBJECT
public:
    using Flush = std::function<void()>;

    explicit EndGuard(Flush flush, QObject* parent = nullptr);
    ~EndGuard() override;

    // From here until disarm(), the toolkit ending the process with exit() (as it does when
    // its display is lost) flushes and ends it with kDisplayLostExitStatus instead.
    void arm();
    void disarm();

    // For tests: what a signal does once it has reached the event loop. By default the flush,
    // then the process ends as the signal would have ended it.
    void setSignalAction(std::function<void(int)> action) { m_signalAction = std::move(action); }

private:
    void signalArrived();
    // Runs when the process ends by exit(): flushes and ends with kDisplayLostExitStatus while
    // the guard is armed.
    static void onExit();

    Flush m_flush;
    std::function<void(int)> m_signalAction;
    QSocketNotifier* m_notifier = nullptr;
};

} // namespace mech
