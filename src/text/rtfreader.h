// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

class QTextDocument;

namespace mech {

// Reading a statement file comes in two stages: parseRtf turns the RTF bytes into runs of text,
// each in one character format, without any document or font; buildRtfDocument turns the runs
// into the rich-text view's document. loadRtf does both.
//
// The reader understands groups, the font table (\fN, \fcharset, the name up to ";"), the colour
// table (\red, \green, \blue; an empty entry is the view's own text colour), \deff, \f, \fs
// (half-points; 12 points before any), \b, \i, \cf, \sub, \super, \nosupersub, \plain, \par,
// \line, \tab, \'hh, the symbols \\ \{ \} \~ and "\ " (a visible blank), and the delimiting
// rules of control words; fonts named Symbol or of charset 2 show Latin letters as Greek. Hidden
// groups (\*, \info, \stylesheet ...) show nothing; any other control word is skipped. No input
// makes it crash or hang, and the time it takes grows linearly with the input.

// Sizes in half-points. The parse stage takes nothing under 7.5 points (10 pixels at 96 dpi, a
// grey smear below that) and ignores sizes above 1000 points; the document the view shows draws
// nothing under the statements' body size (see buildRtfDocument).
constexpr int kRtfMinHalfPoints = 15;
constexpr int kRtfMaxHalfPoints = 2000;
constexpr int kRtfDefaultHalfPoints = 24;

enum class RtfPosition
{
    Normal,
    Sub,   // lowered below the line, at the size the statement gives it
    Super, // raised above the line, likewise
};

struct RtfColor
{
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    bool operator==(const RtfColor&) const = default;
};

// One piece of text in one character format, or a paragraph break. A break carries the format
// in force where it stands, which the new paragraph starts with.
struct RtfRun
{
    QString text; // as shown: Symbol letters already Greek; empty for a break
    QString face; // the font table's name; empty: the view's own family
    int halfPoints = kRtfDefaultHalfPoints; // within kRtfMinHalfPoints to kRtfMaxHalfPoints
    bool bold = false;
    bool italic = false;
    std::optional<RtfColor> color; // none: the view's own text colour
    RtfPosition position = RtfPosition::Normal;
    bool paragraphBreak = false;
};

// The runs of a statement file's RTF bytes (Windows Cyrillic code page), in reading order.
// Neighbouring text runs differ in format. Each input byte gives at most one character of text
// or one paragraph break.
std::vector<RtfRun> parseRtf(const QByteArray& rtf);

// Replaces the whole content of the document by the runs and leaves no undo step behind.
// Sub- and superscripts keep their size and are lowered or raised by a baseline offset; a
// paragraph with raised text gets the room above its lines that the text needs. Nothing is
// drawn under 10 points, the statements' body size (their units are written at 5 to 8). A
// hyphen that is a minus sign before a number is shown as the typographic minus.
void buildRtfDocument(const std::vector<RtfRun>& runs, QTextDocument& document);

// Reads a statement file into the document: buildRtfDocument(parseRtf(rtf), document).
void loadRtf(const QByteArray& rtf, QTextDocument& document);

} // namespace mech
