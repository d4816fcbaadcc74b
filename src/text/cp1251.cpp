// SPDX-License-Identifier: GPL-3.0-or-later
#include "cp1251.h"

#include <QHash>

namespace mech {

namespace {

// The code page's table read backwards: each character it has, with its byte. The ASCII half
// is the identity and is not in the table.
const QHash<char16_t, char>& cp1251Bytes()
{
    // Built once, on the first call, even when several threads arrive together.
    static const QHash<char16_t, char> table = [] {
        QHash<char16_t, char> bytes;
        const std::array<char16_t, 256>& chars = cp1251Chars();
        for (int b = 0x80; b <= 0xFF; ++b) {
            // The undefined byte is left out, so a U+FFFD in a text finds no entry and is written
            // as "?".
            if (chars[size_t(b)] != QChar::ReplacementCharacter)
                bytes.insert(chars[size_t(b)], char(b));
        }
        return bytes;
    }();
    return table;
}

} // namespace

QByteArray encodeCp1251(const QString& text, QString* unwritable)
{
    const QHash<char16_t, char>& table = cp1251Bytes();
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x80) {
            bytes += char(c);
            continue;
        }
        const auto found = table.constFind(c);
        if (found != table.constEnd()) {
            bytes += *found;
            continue;
        }
        qsizetype length = 1;
        // U+1F600, for example, is two units and is taken as a pair; a lone surrogate keeps length
        // 1 and gets its own "?".
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            length = 2;
        if (unwritable && !unwritable->contains(text.mid(i, length)))
            *unwritable += text.mid(i, length);
        bytes += '?';
        // The loop's own ++i covers one unit, so only a pair moves further here.
        i += length - 1;
    }
    return bytes;
}

bool cp1251Writable(const QString& text)
{
    // The encoded bytes are dropped and only the collected characters count, so an empty text
    // passes.
    QString unwritable;
    encodeCp1251(text, &unwritable);
    return unwritable.isEmpty();
}

QString decodeCp1251(QByteArrayView bytes)
{
    const std::array<char16_t, 256>& chars = cp1251Chars();
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    // Where char is signed, byte 0xC0 reads as -64; the cast turns it into index 192.
    for (qsizetype i = 0; i < bytes.size(); ++i)
        out[i] = QChar(chars[static_cast<unsigned char>(bytes[i])]);
    return text;
}

} // namespace mech
