// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/fonts.h"
#include "problems/evaluation.h"
#include "problems/registry.h"
#include "text/rtfreader.h"
#include "text/textfile.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QRandomGenerator>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

using namespace mech;

namespace {

// Rows of problem p: all indices 1, all at their range, and some drawn from a fixed seed.
QList<ParamRow> sampleRows(int p)
{
    QList<ParamRow> rows{firstParams(), problemEntry(p).ranges};
    QRandomGenerator random(quint32(4100 + p));
    for (int i = 0; i < 40; ++i) {
        ParamRow row = firstParams();
        for (int c = 1; c <= 9; ++c)
            row[c] = quint8(1 + random.bounded(int(problemEntry(p).ranges[c])));
        rows << row;
    }
    return rows;
}

// The text width of problem p's statement view: the column right of the figure panel less the
// view's frame and the document's margins.
int viewWidth(int p)
{
    const WindowTraits& traits = windowTraits(p);
    return 800 - (panelSize(traits).width() + 10) - traits.statementRightMargin - 2 * 2;
}

} // namespace

// The statements as the view shows them: no character under 10 pixels on a 96 dpi screen, and
// the lines each takes at its view's width.
class TestStatementLayout : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void floorAndLines_data()
    {
        QTest::addColumn<int>("p");
        for (int p = 1; p <= problemCount(); ++p)
            QTest::addRow("problem %d", p) << p;
    }
    void floorAndLines()
    {
        QFETCH(int, p);
        const WindowTraits& traits = windowTraits(p);
        ProblemEvaluator evaluator(p);
        int mostLines = 0;
        qreal tallest = 0;
        // The smallest text, in pixels at 96 dots per inch (72 points make 96 pixels).
        qreal smallest = 1000;
        QString smallestText;
        for (const ParamRow& row : sampleRows(p)) {
            evaluator.evaluate(row);
            QTextDocument document;
            document.setDefaultFont(
                qtPixelFont(QStringLiteral("MS Sans Serif"), traits.fontPixels, traits.fontBold));
            loadRtf(encodeLines(evaluator.statementLines()), document);
            document.setTextWidth(viewWidth(p));
            tallest = std::max(tallest, document.size().height());
            int lines = 0;
            for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
                lines += block.layout()->lineCount();
                for (auto it = block.begin(); !it.atEnd(); ++it) {
                    const qreal pixels = it.fragment().charFormat().fontPointSize() * 96 / 72;
                    if (pixels < smallest) {
                        smallest = pixels;
                        smallestText = it.fragment().text();
                    }
                }
            }
            mostLines = std::max(mostLines, lines);
        }
        // The layout, to compare when the fonts change.
        qInfo("problem %d: at most %d lines, %.0f px high, view %d x %d", p, mostLines, tallest,
              viewWidth(p), panelSize(traits).height() / 2 + traits.statementTopShift);
        // Units and scripts as large as the body text, 10 points.
        QVERIFY2(smallest >= 10 * 96.0 / 72 - 1e-9,
                 qPrintable(QStringLiteral("«%1» at %2 px").arg(smallestText).arg(smallest)));
    }

    // A raised run's glyphs stay clear of the line above: its top, the baseline less its rise
    // and its font's ascent, lies below the previous line's bottom, in every statement layout.
    void superscriptsClearTheLineAbove_data() { floorAndLines_data(); }
    void superscriptsClearTheLineAbove()
    {
        QFETCH(int, p);
        const WindowTraits& traits = windowTraits(p);
        ProblemEvaluator evaluator(p);
        int raised = 0;
        for (const ParamRow& row : sampleRows(p)) {
            evaluator.evaluate(row);
            QTextDocument document;
            document.setDefaultFont(
                qtPixelFont(QStringLiteral("MS Sans Serif"), traits.fontPixels, traits.fontBold));
            loadRtf(encodeLines(evaluator.statementLines()), document);
            document.setTextWidth(viewWidth(p));
            qreal previousBottom = 0;
            for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
                const QRectF blockRect = document.documentLayout()->blockBoundingRect(block);
                QTextLayout* layout = block.layout();
                for (int i = 0; i < layout->lineCount(); ++i) {
                    const QTextLine line = layout->lineAt(i);
                    const qreal top = blockRect.top() + line.y();
                    const qreal baseline = top + line.ascent();
                    for (auto it = block.begin(); !it.atEnd(); ++it) {
                        const QTextFragment fragment = it.fragment();
                        const QTextCharFormat format = fragment.charFormat();
                        const int start = fragment.position() - block.position();
                        if (format.baselineOffset() <= 0 ||
                            start + fragment.length() <= line.textStart() ||
                            start >= line.textStart() + line.textLength())
                            continue;
                        const QFontMetricsF metrics(format.font().resolve(document.defaultFont()));
                        const qreal glyphTop = baseline -
                                               format.baselineOffset() / 100 * metrics.height() -
                                               metrics.ascent();
                        ++raised;
                        QVERIFY2(glyphTop >= previousBottom - 1e-6,
                                 qPrintable(QStringLiteral("«%1» reaches %2 px, line above ends "
                                                           "at %3 px")
                                                .arg(fragment.text())
                                                .arg(glyphTop)
                                                .arg(previousBottom)));
                    }
                    // The previous line's text ends at its baseline plus its descent.
                    previousBottom = baseline + line.descent();
                }
            }
        }
        if (p == 7)
            QVERIFY(raised > 0);
    }

    // The view shows a minus sign as the typographic minus; hyphens inside words stay.
    void minusSigns_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<QString>("shown");
        QTest::newRow("after an equals sign") << QByteArray(R"({\rtf1 w =-3 c})") << "w =−3 c";
        QTest::newRow("after a blank") << QByteArray(R"({\rtf1 x -12})") << "x −12";
        QTest::newRow("in its own run") << QByteArray(R"({\rtf1 V={\b -4}})") << "V=−4";
        QTest::newRow("hyphen in a word") << QByteArray("{\\rtf1 3-\\'f5}") << "3-х";
        QTest::newRow("between letters") << QByteArray(R"({\rtf1 A-B})") << "A-B";
    }
    void minusSigns()
    {
        QFETCH(QByteArray, rtf);
        QFETCH(QString, shown);
        QTextDocument document;
        loadRtf(rtf, document);
        QCOMPARE(document.toPlainText(), shown);
        // The statement's own bytes are not what changes.
        QVERIFY(!parseRtf(rtf).empty());
    }
};

QTEST_MAIN(TestStatementLayout)
#include "test_statementlayout.moc"
