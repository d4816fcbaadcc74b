// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/picture.h"

namespace mech {

namespace titlepicture {
// Written when the program is built (mech_picture_pixels).
extern const int kWidth;
extern const int kHeight;
extern const unsigned int kPixels[];
} // namespace titlepicture

QImage storedTitlePicture()
{
    using namespace titlepicture;
    // The image reads the table where it lies in the program: nothing is allocated, unpacked
    // or copied, and a painter drawing it reads the pixels as they are.
    return QImage(reinterpret_cast<const uchar*>(kPixels), kWidth, kHeight,
                  kWidth * qsizetype(sizeof(unsigned int)), QImage::Format_RGB32);
}

} // namespace mech
