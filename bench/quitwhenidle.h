// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>
#include <sys/resource.h>

namespace mech::bench {

// For the start-up programs: at the first idle moment of the event loop, prints the peak
// resident memory in KiB and leaves the loop with exit code 0.
inline void quitWhenIdle(QCoreApplication& app)
{
    QTimer::singleShot(0, &app, [] {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        std::printf("%ld\n", usage.ru_maxrss);
        // exit() leaves the event loop without closing the windows (and asking to).
        QCoreApplication::exit(0);
    });
}

} // namespace mech::bench
