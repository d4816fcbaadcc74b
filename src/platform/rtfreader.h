#pragma once

#include <QByteArray>

class QTextDocument;

namespace mech {

// Reads a statement file's RTF bytes (Windows Cyrillic code page) into the document, replacing
// its whole content, and leaves no undo step behind. Understands groups, the font table (\fN,
// \fcharset, the name up to ";"), the colour table (\red, \green, \blue; an empty entry is the
// view's own text colour), \f, \fs (half-points; 12 points before any), \b, \i, \cf, \sub,
// \super, \nosupersub, \plain, \par, \line, \tab, \'hh, the symbols \\ \{ \} \~ and "\ " (a
// visible blank), and the delimiting rules of control words; fonts named Symbol or of charset 2
// show Latin letters as Greek. Hidden groups (\*, \info, \stylesheet ...) show nothing; any
// other control word is skipped. No input makes it crash or hang, and the time it takes grows
// linearly with the input.
void loadRtf(const QByteArray& rtf, QTextDocument& document);

} // namespace mech
