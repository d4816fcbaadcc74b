// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/rtfreader.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QTextDocument>

#include <QImage>
#include <QPainter>

#include <cstddef>
#include <cstdint>

// The whole reader: the parse stage (fuzzed fast on its own by fuzz_rtf_parse) and the document
// it builds, laid out and drawn as the view shows it.

// The fonts warn about a size they cannot take ("Point size <= 0") and carry on with another
// one; no statement may bring them there.
static void failOnSizeWarning(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type != QtDebugMsg && type != QtInfoMsg && message.contains(QLatin1String("size <= 0")))
        __builtin_trap();
}

// The text layout needs the font database, which needs a GUI application; the offscreen platform
// needs no display. The application lives for the whole run.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qInstallMessageHandler(failOnSizeWarning);
    static int argc = 3;
    static char name[] = "fuzz_rtf";
    static char platform[] = "-platform";
    static char offscreen[] = "offscreen";
    static char* argv[] = {name, platform, offscreen, nullptr};
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    (void)app;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray rtf(reinterpret_cast<const char*>(data), qsizetype(size));
    QTextDocument document;
    mech::loadRtf(rtf, document);

    // Every input byte gives at most one character of the document (a paragraph end counts as
    // one), plus the one closing the last paragraph.
    if (std::size_t(document.characterCount()) > size + 1)
        __builtin_trap();

    // Lay the statement out at the width of a problem window's view and draw its first lines,
    // as showing it does.
    document.setTextWidth(230);
    (void)document.documentLayout()->documentSize();
    static QImage image(230, 120, QImage::Format_RGB32);
    QPainter painter(&image);
    document.drawContents(&painter, QRectF(0, 0, 230, 120));
    return 0;
}
