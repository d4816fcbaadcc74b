/*
 * Replaces the document's content with the bytes, read as Latin-1 text.
 */
#include "rtfreader.h"

#include <QTextDocument>

namespace mech {

void loadRtf(const QByteArray& rtf, QTextDocument& document)
{
    document.setPlainText(QString::fromLatin1(rtf));
}

} // namespace mech
