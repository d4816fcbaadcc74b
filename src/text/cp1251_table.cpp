// SPDX-License-Identifier: GPL-3.0-or-later
// Run when the program is built: reads the Windows Cyrillic code page from Qt's codec and
// writes it as a C++ source file, so that the program and its tools write and read their files
// through a fixed table and never load the codec's libraries at run time.
//   mech_cp1251_table OUTPUT.cpp
#include <QByteArrayView>
#include <QSaveFile>
#include <QString>
#include <QStringDecoder>

#include <cstdio>

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: mech_cp1251_table OUTPUT.cpp\n");
        return 1;
    }
    QStringDecoder decoder("windows-1251");
    if (!decoder.isValid()) {
        std::fprintf(stderr, "mech_cp1251_table: this Qt has no windows-1251 codec\n");
        return 1;
    }
    QByteArray out;
    out += "// Written by mech_cp1251_table when the program was built, from Qt's windows-1251\n"
           "// codec.\n"
           "#include \"text/cp1251.h\"\n\n"
           "namespace mech {\n\n"
           "const std::array<char16_t, 256>& cp1251Chars()\n{\n"
           "    static constexpr std::array<char16_t, 256> table{\n";
    int cyrillic = 0;
    for (int b = 0; b < 256; ++b) {
        const char byte = char(b);
        const QString text = decoder.decode(QByteArrayView(&byte, 1));
        // One character per byte; U+FFFD for the byte the code page leaves undefined.
        const char16_t c = text.size() == 1 ? text[0].unicode() : char16_t(0xFFFD);
        if (c >= 0x0410 && c <= 0x044F)
            ++cyrillic;
        out += (b % 8 == 0 ? "        " : " ") + QByteArray("0x") +
               QByteArray::number(uint(c), 16).rightJustified(4, '0') + ",";
        if (b % 8 == 7)
            out += "\n";
    }
    out += "    };\n    return table;\n}\n\n} // namespace mech\n";
    // A codec that gives no Russian alphabet is not the code page the files are written in.
    if (cyrillic != 64) {
        std::fprintf(stderr, "mech_cp1251_table: the codec gave %d of the 64 letters А-я\n",
                     cyrillic);
        return 1;
    }
    QSaveFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size() || !file.commit()) {
        std::fprintf(stderr, "mech_cp1251_table: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
