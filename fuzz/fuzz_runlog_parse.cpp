// SPDX-License-Identifier: GPL-3.0-or-later
// The run log reader's parse stage alone: lines split and each read for the shapes it has,
// with no judging, so that a second of fuzzing reads thousands of inputs. The whole reader has
// a target of its own (fuzz_runlog).
#include "review/runlog.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const mech::review::ParsedLog parsed = mech::review::parseLogLines(bytes);

    // One line per line end, and one more for bytes after the last; numbered from 1 on; only
    // the last may be cut; every field within the line's own text.
    const qsizetype ends = bytes.count('\n');
    const bool tail = !bytes.isEmpty() && !bytes.endsWith('\n');
    if (parsed.lines.size() != ends + (tail ? 1 : 0) || parsed.read != bytes.size())
        __builtin_trap();
    for (qsizetype i = 0; i < parsed.lines.size(); ++i) {
        const mech::review::LogLine& line = parsed.lines[i];
        if (line.number != i + 1 || (line.cut && i + 1 != parsed.lines.size()))
            __builtin_trap();
        if (line.from < 0 || line.length < 0 || line.from + line.length > bytes.size())
            __builtin_trap();
        if (line.answer && qsizetype(line.answer->text.size()) > bytes.size())
            __builtin_trap();
        if (line.header && (line.start || line.answer || line.end))
            __builtin_trap();
    }
    if (parsed.foreign > bytes.size())
        __builtin_trap();
    return 0;
}
