// SPDX-License-Identifier: GPL-3.0-or-later
#include "rtfreader.h"

#include "platform/fonts.h"

#include <QColor>
#include <QFontMetricsF>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace mech {

namespace {

// How far sub- and superscripts move, in percent of their own font's height. They keep the size
// the statement gives them (usually already small), so the shift is not the one the view uses
// for its own shrunken sub- and superscripts: a subscript drops by a quarter of its height, a
// superscript rises by a third.
constexpr qreal kSubScriptDrop = 25.0;
constexpr qreal kSuperScriptRise = 33.0;

// The smallest size the view draws, in half-points: the statements' body text is 10 points, and
// their units and sub- and superscripts, which carry as much of the statement as the words do,
// are drawn no smaller.
constexpr int kLegibleHalfPoints = 20;

const QChar kMinus(0x2212);

// A hyphen before a digit that follows no letter or digit ("= -3", "(-2") is a minus sign: it
// is shown as the typographic minus, as wide as the plus, not as a short dash.
QString withMinusSigns(const QString& text, QChar before)
{
    QString shown = text;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const QChar previous = i > 0 ? shown[i - 1] : before;
        if (shown[i] == QLatin1Char('-') && i + 1 < shown.size() && shown[i + 1].isDigit() &&
            !previous.isLetterOrNumber())
            shown[i] = kMinus;
    }
    return shown;
}

// A raised run reaches higher than the line's other text: the lines of its paragraph get that
// much more room above, so that it clears the line before.
void makeRoomForRaisedText(QTextDocument& document)
{
    const QFont base = document.defaultFont();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        qreal ascent = 0;
        qreal raisedTop = 0;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            const QFontMetricsF metrics(format.font().resolve(base));
            const qreal rise = format.baselineOffset() / 100.0 * metrics.height();
            if (rise > 0)
                raisedTop = std::max(raisedTop, metrics.ascent() + rise);
            else
                ascent = std::max(ascent, metrics.ascent());
        }
        if (raisedTop <= ascent)
            continue;
        const qreal extra = std::ceil(raisedTop - ascent) + 1;
        QTextBlockFormat format = block.blockFormat();
        format.setTopMargin(format.topMargin() + extra);
        format.setLineHeight(extra, QTextBlockFormat::LineDistanceHeight);
        QTextCursor(block).setBlockFormat(format);
    }
}

QTextCharFormat charFormat(const RtfRun& run)
{
    QTextCharFormat format;
    if (!run.face.isEmpty())
        format.setFontFamilies({familyFor(run.face)});
    format.setFontPointSize(std::clamp(run.halfPoints, kLegibleHalfPoints, kRtfMaxHalfPoints) /
                            2.0);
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
        QChar last = QLatin1Char(' ');
        for (const RtfRun& run : runs) {
            if (run.paragraphBreak) {
                cursor.insertBlock(QTextBlockFormat(), charFormat(run));
                last = QLatin1Char(' ');
            } else {
                cursor.insertText(withMinusSigns(run.text, last), charFormat(run));
                last = run.text.isEmpty() ? last : run.text.back();
            }
        }
        cursor.endEditBlock();
    }
    makeRoomForRaisedText(document);
    document.setUndoRedoEnabled(undo);
}

void loadRtf(const QByteArray& rtf, QTextDocument& document)
{
    buildRtfDocument(parseRtf(rtf), document);
}

} // namespace mech
