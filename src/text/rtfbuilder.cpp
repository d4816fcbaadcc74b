// SPDX-License-Identifier: GPL-3.0-or-later
#include "rtfreader.h"

#include "platform/fonts.h"

#include <QColor>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace mech {

namespace {

// How far sub- and superscripts move, in percent of their own font's height. They keep the size
// the statement gives them (usually already small), so the shift is not the one the view uses
// for its own shrunken sub- and superscripts: a subscript drops by a quarter of its height, a
// superscript rises by a third.
constexpr qreal kSubScriptDrop = 25.0;
constexpr qreal kSuperScriptRise = 33.0;

QTextCharFormat charFormat(const RtfRun& run)
{
    QTextCharFormat format;
    if (!run.face.isEmpty())
        format.setFontFamilies({familyFor(run.face)});
    format.setFontPointSize(std::clamp(run.halfPoints, kRtfMinHalfPoints, kRtfMaxHalfPoints) / 2.0);
    format.setFontWeight(run.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(run.italic);
    if (run.color)
        format.setForeground(QColor(run.color->red, run.color->green, run.color->blue));
    // Not the view's sub- and superscript alignment: that draws the text smaller again, below
    // what the statement asks for and below what can be read.
    switch (run.position) {
    case RtfPosition::Normal:
        break;
    case RtfPosition::Sub:
        format.setBaselineOffset(-kSubScriptDrop);
        break;
    case RtfPosition::Super:
        format.setBaselineOffset(kSuperScriptRise);
        break;
    }
    return format;
}

} // namespace

void buildRtfDocument(const std::vector<RtfRun>& runs, QTextDocument& document)
{
    const bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    document.clear();
    {
        QTextCursor cursor(&document);
        // Text before any formatting, and an empty statement, get the format outside every group.
        const QTextCharFormat start = charFormat(RtfRun{});
        cursor.setBlockCharFormat(start);
        cursor.setCharFormat(start);
        cursor.beginEditBlock();
        for (const RtfRun& run : runs) {
            if (run.paragraphBreak)
                cursor.insertBlock(QTextBlockFormat(), charFormat(run));
            else
                cursor.insertText(run.text, charFormat(run));
        }
        cursor.endEditBlock();
    }
    document.setUndoRedoEnabled(undo);
}

void loadRtf(const QByteArray& rtf, QTextDocument& document)
{
    buildRtfDocument(parseRtf(rtf), document);
}

} // namespace mech
