#pragma once

#include <QByteArray>

class QTextDocument;

namespace mech {

// Reads a statement file's RTF bytes (Windows Cyrillic code page) into the document, replacing
// its whole content. Understands groups, the font table (\fnil, \froman, \fprq2, \fcharset),
// the colour table (\red, \green, \blue), \f, \fs, \b, \i, \cf, \sub, \super, \par and the
// delimiting rules of control words; fonts named Symbol or of charset 2 show Latin letters as
// Greek. Anything else is skipped. No input makes it crash or hang.
void loadRtf(const QByteArray& rtf, QTextDocument& document);

} // namespace mech
