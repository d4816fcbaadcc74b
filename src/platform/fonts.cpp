// SPDX-License-Identifier: GPL-3.0-or-later
#include "fonts.h"

namespace mech {

namespace {

// Greek letters in the order of the Latin alphabet as the Symbol face lays them out.
const char16_t kLower[26] = {u'α', u'β', u'χ', u'δ', u'ε', u'φ', u'γ', u'η', u'ι',
                             u'ϕ', u'κ', u'λ', u'μ', u'ν', u'ο', u'π', u'θ', u'ρ',
                             u'σ', u'τ', u'υ', u'ϖ', u'ω', u'ξ', u'ψ', u'ζ'};
// Indexed by the letter's distance from A, so the order must stay: J (9) gives the theta variant
// and V (21) the final sigma.
const char16_t kUpper[26] = {u'Α', u'Β', u'Χ', u'Δ', u'Ε', u'Φ', u'Γ', u'Η', u'Ι',
                             u'ϑ', u'Κ', u'Λ', u'Μ', u'Ν', u'Ο', u'Π', u'Θ', u'Ρ',
                             u'Σ', u'Τ', u'Υ', u'ς', u'Ω', u'Ξ', u'Ψ', u'Ζ'};

} // namespace

bool isSymbolFace(const QString& face)
{
    return face.compare(QLatin1String("Symbol"), Qt::CaseInsensitive) == 0;
}

QString familyFor(const QString& face)
{
    // Times is looked for anywhere in the name, so longer names that hold it match too; Symbol
    // must be the whole name.
    if (face.contains(QLatin1String("Times"), Qt::CaseInsensitive) || isSymbolFace(face))
        return QStringLiteral("Liberation Serif");
    return QStringLiteral("Liberation Sans");
}

QFont qtFont(const QString& face, int pointSize, bool bold, bool italic)
{
    QFont font(familyFor(face));
    // QFont refuses a point size of zero or less, so 1 is the least passed on.
    font.setPointSize(qMax(1, pointSize));
    font.setBold(bold);
    font.setItalic(italic);
    // The same tests as in familyFor, so that a substitute for a family that is not installed is
    // still of the right kind.
    font.setStyleHint(face.contains(QLatin1String("Times"), Qt::CaseInsensitive) ||
                              isSymbolFace(face)
                          ? QFont::Serif
                          : QFont::SansSerif);
    return font;
}

QFont qtPixelFont(const QString& face, int pixelSize, bool bold)
{
    QFont font = qtFont(face, 8, bold);
    // Setting the pixel size replaces the 8 points given above, which are only a placeholder.
    font.setPixelSize(pixelSize);
    return font;
}

QString symbolToGreek(const QString& text)
{
    QString out = text;
    // One unit is replaced by one unit, so the length stays: "ab1" becomes "αβ1".
    for (QChar& ch : out) {
        const char16_t c = ch.unicode();
        if (c >= u'a' && c <= u'z')
            ch = QChar(kLower[c - u'a']);
        else if (c >= u'A' && c <= u'Z')
            ch = QChar(kUpper[c - u'A']);
    }
    return out;
}

} // namespace mech
