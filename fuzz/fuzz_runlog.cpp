// SPDX-License-Identifier: GPL-3.0-or-later
// The run log reader on any bytes: it must not crash, hang or read out of bounds, and what it
// returns must hold together.
#include "review/runlog.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const mech::review::RunLog log = mech::review::parseRunLog(bytes);

    // Each answer comes from a line of its own, and each flag kind is given once.
    if (log.answers.size() > bytes.count('\n') + 1)
        std::abort();
    for (qsizetype i = 0; i < log.flags.size(); ++i) {
        for (qsizetype j = i + 1; j < log.flags.size(); ++j) {
            if (log.flags[i].code == log.flags[j].code)
                std::abort();
        }
    }
    for (const mech::review::LogAnswer& a : log.answers) {
        if (a.slot < 0 || a.slot > 5)
            std::abort();
    }
    if (log.closed && log.hasFlag(mech::review::FlagCode::NotClosed))
        std::abort();
    return 0;
}
