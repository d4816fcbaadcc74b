// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/rtfreader.h"

#include <cstddef>
#include <cstdint>

// The parse stage alone: no document, no fonts, no application, so that a second of fuzzing
// reads tens of thousands of inputs. The whole reader, with the document and its layout, has a
// target of its own (fuzz_rtf).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray rtf =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::vector<mech::RtfRun> runs = mech::parseRtf(rtf);

    // Every input byte gives at most one character or one paragraph break; every size is one
    // the fonts can take and the view can show.
    std::size_t characters = 0;
    for (const mech::RtfRun& run : runs) {
        if (run.paragraphBreak ? !run.text.isEmpty() : run.text.isEmpty())
            __builtin_trap();
        if (run.halfPoints < mech::kRtfMinHalfPoints || run.halfPoints > mech::kRtfMaxHalfPoints)
            __builtin_trap();
        characters += run.paragraphBreak ? 1 : std::size_t(run.text.size());
    }
    if (characters > size)
        __builtin_trap();
    return 0;
}
