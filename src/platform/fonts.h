// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QString>

namespace mech {

// True for the face that shows Latin letters as Greek ones.
bool isSymbolFace(const QString& face);

// The installed family that stands in for a face name the program uses: "Times" and
// "MS Times New Roman" a serif face, "Arial" and "MS Sans Serif" a sans face, "Symbol" the
// serif face (its letters go through symbolToGreek first).
QString familyFor(const QString& face);

// A QFont for a face, a size in points and the styles.
QFont qtFont(const QString& face, int pointSize, bool bold = false, bool italic = false);

// A QFont for a face at a size in pixels, as the windows' controls give theirs.
QFont qtPixelFont(const QString& face, int pixelSize, bool bold = false);

// The classic Symbol letter table: "a" is alpha, "w" omega, "q" theta, "j" phi ... Other
// characters are kept.
QString symbolToGreek(const QString& text);

} // namespace mech
