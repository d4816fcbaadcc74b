// SPDX-License-Identifier: GPL-3.0-or-later
// Run when the program is built: draws the title picture and writes its pixels as a C++ source
// file, so that the program shows it without drawing it at every start.
//   mech_picture_pixels OUTPUT.cpp
#include "app/picture.h"

#include <QGuiApplication>
#include <QSaveFile>

#include <cstdio>

using namespace mech;

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: mech_picture_pixels OUTPUT.cpp\n");
        return 1;
    }
    const QImage drawn = titlePicture().convertToFormat(QImage::Format_RGB32);

    // Every pixel as a word, row after row, in the layout of a 32-bit RGB image: the program
    // shows the table itself, with nothing to unpack or copy at the start.
    QByteArray out;
    out += "// Written by mech_picture_pixels when the program was built: the title picture.\n";
    out += "namespace mech::titlepicture {\n";
    out += "extern const int kWidth = " + QByteArray::number(drawn.width()) + ";\n";
    out += "extern const int kHeight = " + QByteArray::number(drawn.height()) + ";\n";
    out += "alignas(16) extern const unsigned int kPixels[] = {";
    int n = 0;
    for (int y = 0; y < drawn.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(drawn.constScanLine(y));
        for (int x = 0; x < drawn.width(); ++x)
            out += (n++ % 8 == 0 ? "\n    0x" : " 0x") + QByteArray::number(line[x], 16) + "u,";
    }
    out += "\n};\n} // namespace mech::titlepicture\n";

    QSaveFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size() || !file.commit()) {
        std::fprintf(stderr, "mech_picture_pixels: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
