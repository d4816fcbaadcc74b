// Run when the program is built: draws the title picture and writes its pixels as a C++ source
// file, so that the program shows it without drawing it at every start.
//   mech_picture_pixels OUTPUT.cpp
#include "app/picture.h"

#include <QFile>
#include <QGuiApplication>
#include <QHash>

#include <cstdio>

using namespace mech;

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: mech_picture_pixels OUTPUT.cpp\n");
        return 1;
    }
    const QImage drawn = TitlePicture().convertToFormat(QImage::Format_RGB32);

    // A line drawing has few colours: a table of them, unless there are more than a byte
    // indexes.
    QList<QRgb> colors;
    QHash<QRgb, int> index;
    for (int y = 0; y < drawn.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(drawn.constScanLine(y));
        for (int x = 0; x < drawn.width(); ++x) {
            if (!index.contains(line[x])) {
                index.insert(line[x], int(colors.size()));
                colors.append(line[x]);
            }
        }
    }
    const bool indexed = colors.size() <= 256;

    QByteArray out;
    out += "// Written by mech_picture_pixels when the program was built: the title picture.\n";
    out += "namespace mech::titlepicture {\n";
    out += "extern const int kWidth = " + QByteArray::number(drawn.width()) + ";\n";
    out += "extern const int kHeight = " + QByteArray::number(drawn.height()) + ";\n";
    out += "extern const bool kIndexed = " + QByteArray(indexed ? "true" : "false") + ";\n";
    out +=
        "extern const int kColorCount = " + QByteArray::number(indexed ? colors.size() : 0) + ";\n";
    out += "extern const unsigned int kColors[] = {0";
    if (indexed) {
        for (QRgb c : colors)
            out += ", 0x" + QByteArray::number(c, 16) + "u";
    }
    out += "};\n";
    // Indexed: runs of one colour along the rows, row after row, as (length 1 to 255, colour)
    // byte pairs; a line drawing is mostly runs of white. Otherwise every pixel as a word.
    int n = 0;
    const auto append = [&](unsigned int value) {
        out += (n++ % 24 == 0 ? "\n    " : " ") + QByteArray::number(value) + ",";
    };
    out += "extern const unsigned char kRuns[] = {";
    if (indexed) {
        int run = 0;
        int current = -1;
        for (int y = 0; y < drawn.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(drawn.constScanLine(y));
            for (int x = 0; x < drawn.width(); ++x) {
                const int i = index.value(line[x]);
                if (i == current && run < 255) {
                    ++run;
                    continue;
                }
                if (run > 0) {
                    append(unsigned(run));
                    append(unsigned(current));
                }
                current = i;
                run = 1;
            }
        }
        append(unsigned(run));
        append(unsigned(current));
    } else {
        append(0);
    }
    out += "\n};\n";
    out += "extern const int kRunBytes = " + QByteArray::number(indexed ? n : 0) + ";\n";
    n = 0;
    out += "extern const unsigned int kPixels[] = {";
    if (indexed) {
        append(0);
    } else {
        for (int y = 0; y < drawn.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(drawn.constScanLine(y));
            for (int x = 0; x < drawn.width(); ++x)
                append(line[x]);
        }
    }
    out += "\n};\n} // namespace mech::titlepicture\n";

    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size() || !file.flush()) {
        std::fprintf(stderr, "mech_picture_pixels: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
