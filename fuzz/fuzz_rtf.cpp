#include "platform/rtfreader.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QTextDocument>

#include <cstddef>
#include <cstdint>

// The text layout needs the font database, which needs a GUI application; the offscreen platform
// needs no display. The application lives for the whole run.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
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

    // Lay the statement out at the width of a problem window's view, as showing it does.
    document.setTextWidth(230);
    (void)document.documentLayout()->documentSize();
    return 0;
}
