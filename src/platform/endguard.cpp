// SPDX-License-Identifier: GPL-3.0-or-later
#include "endguard.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace mech {

namespace {

// The pipe from the signal handler to the event loop, the guard its bytes go to, and whether an
// exit() now flushes: process state by nature, as a signal handler or an atexit function can
// reach nothing else.
int g_pipe[2] = {-1, -1};
EndGuard* g_guard = nullptr;
bool g_armed = false;
bool g_exitHandlerSet = false;

constexpr int kSignals[] = {SIGTERM, SIGHUP};

void onSignal(int signal)
{
    const int saved = errno;
    const char byte = char(signal);
    // A full pipe already holds a signal that will end the program.
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &byte, 1);
    errno = saved;
}

} // namespace

void EndGuard::onExit()
{
    // Ends that the program chose return from main with the guard disarmed; one while it is
    // armed came from inside the toolkit's event loop.
    if (!g_armed || !g_guard)
        return;
    g_armed = false;
    g_guard->m_flush();
    std::_Exit(kDisplayLostExitStatus);
}

EndGuard::EndGuard(Flush flush, QObject* parent) : QObject(parent), m_flush(std::move(flush))
{
    m_signalAction = [this](int signal) {
        m_flush();
        std::signal(signal, SIG_DFL);
        std::raise(signal);
    };
    if (g_pipe[0] < 0 && ::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    g_guard = this;
    if (!g_exitHandlerSet) {
        g_exitHandlerSet = true;
        std::atexit(&EndGuard::onExit);
    }
    m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] { signalArrived(); });
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : kSignals)
        ::sigaction(signal, &action, nullptr);
}

EndGuard::~EndGuard()
{
    for (const int signal : kSignals)
        std::signal(signal, SIG_DFL);
    g_armed = false;
    if (g_guard == this)
        g_guard = nullptr;
}

void EndGuard::arm()
{
    g_armed = g_guard == this;
}

void EndGuard::disarm()
{
    g_armed = false;
}

void EndGuard::signalArrived()
{
    char byte = 0;
    while (::read(g_pipe[0], &byte, 1) == 1)
        m_signalAction(int(static_cast<unsigned char>(byte)));
}

} // namespace mech
