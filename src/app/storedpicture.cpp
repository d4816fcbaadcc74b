#include "app/picture.h"

namespace mech {

namespace titlepicture {
// Written when the program is built (mech_picture_pixels).
extern const int kWidth;
extern const int kHeight;
extern const bool kIndexed;
extern const int kColorCount;
extern const unsigned int kColors[];
extern const unsigned int kPixels[];
} // namespace titlepicture

QImage StoredTitlePicture()
{
    using namespace titlepicture;
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    const int wordsPerLine = kIndexed ? (kWidth + 3) / 4 : kWidth;
    for (int y = 0; y < kHeight; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        const unsigned int* words = kPixels + y * wordsPerLine;
        for (int x = 0; x < kWidth; ++x) {
            if (!kIndexed) {
                line[x] = words[x];
                continue;
            }
            const unsigned int i = (words[x / 4] >> (8 * (x % 4))) & 0xffu;
            line[x] = i < unsigned(kColorCount) ? kColors[i + 1] : 0xff000000u;
        }
    }
    return image;
}

} // namespace mech
