/*
 * Decodes the 256 windows-1251 bytes one by one on the first call and hands out that same table
 * afterwards.
 */
#include "cp1251.h"

#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>

namespace mech {

const std::array<char16_t, 256>& cp1251Chars()
{
    static const std::array<char16_t, 256> table = [] {
        std::array<char16_t, 256> chars{};
        QStringDecoder decoder("windows-1251");
        for (int b = 0; b < 256; ++b) {
            const char byte = char(b);
            const QString text = decoder.decode(QByteArrayView(&byte, 1));
            // A byte that does not decode to exactly one UTF-16 unit becomes U+FFFD.
            chars[size_t(b)] = text.size() == 1 ? text[0].unicode() : char16_t(0xFFFD);
        }
        return chars;
    }();
    return table;
}

} // namespace mech
