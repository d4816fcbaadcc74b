#include "app/picture.h"

#include <algorithm>

namespace mech {

namespace titlepicture {
// Written when the program is built (mech_picture_pixels).
extern const int kWidth;
extern const int kHeight;
extern const bool kIndexed;
extern const int kColorCount;
extern const unsigned int kColors[];
extern const unsigned char kRuns[];
extern const int kRunBytes;
extern const unsigned int kPixels[];
} // namespace titlepicture

QImage StoredTitlePicture()
{
    using namespace titlepicture;
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    if (!kIndexed) {
        for (int y = 0; y < kHeight; ++y)
            std::copy_n(kPixels + y * kWidth, kWidth, reinterpret_cast<QRgb*>(image.scanLine(y)));
        return image;
    }
    // Runs of one colour, row after row: (length, colour index) byte pairs.
    auto* bits = reinterpret_cast<QRgb*>(image.bits());
    const qsizetype stride = image.bytesPerLine() / qsizetype(sizeof(QRgb));
    int x = 0;
    int y = 0;
    for (int r = 0; r + 1 < kRunBytes && y < kHeight; r += 2) {
        const int colour = kRuns[r + 1];
        const QRgb rgb = colour < kColorCount ? kColors[colour + 1] : 0xff000000u;
        int left = kRuns[r];
        while (left > 0 && y < kHeight) {
            const int n = std::min(left, kWidth - x);
            std::fill_n(bits + y * stride + x, n, rgb);
            left -= n;
            x += n;
            if (x == kWidth) {
                x = 0;
                ++y;
            }
        }
    }
    return image;
}

} // namespace mech
