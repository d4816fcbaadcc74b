// SPDX-License-Identifier: GPL-3.0-or-later
#include "report.h"

#include "platform/inputfiles.h"
#include "problems/evaluation.h"
#include "problems/registry.h"
#include "review/figure.h"
#include "review/identify.h"
#include "review/rowfacts.h"
#include "state/runrecord.h"
#include "text/rtfreader.h"
#include "text/textfile.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>
#include <QThread>

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace mech::review {

namespace {

// Turns reviewed runs into a class report: a one-line summary, a CSV table and a PDF, with Russian
// wording on the pages. The CSV is built as one string, one row per run. The PDF goes through
// writePdfReport, which renders the pages directly or splits the runs into parts, renders these on
// threads and joins the results with qpdf. Both ways go through renderPdf, which creates one
// PdfReport per document; that object draws top to bottom, its drawing steps passing along a y
// position in logical page units. The list of shown names runs parallel to the list of runs, so
// one index must serve both.
QString flagCodes(const RunReview& run)
{
    QStringList codes;
    for (const Flag& f : run.flags)
        codes.append(flagCodeName(f.code));
    return codes.join(u' ');
}

// A field as RFC 4180 writes it: quoted when it holds the separator, a quote or a line break.
QString csvField(const QString& text, QChar separator)
{
    // A field without any of the four characters goes out untouched. With ';' as separator, the
    // text a;b "c" becomes "a;b ""c""": the inner quotes are doubled first, then the outer pair is
    // put round the result. The other way round, the outer pair would be doubled too.
    if (!text.contains(separator) && !text.contains(u'"') && !text.contains(u'\n') &&
        !text.contains(u'\r'))
        return text;
    QString quoted = text;
    quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

// A text field, inert for a spreadsheet.
QString csvText(const QString& text, QChar separator)
{
    // Quoting comes last, over whatever inertCellText returns, so a separator or quote in that
    // result is covered as well.
    return csvField(inertCellText(text), separator);
}

// An absent number gives an empty cell and a zero gives "0"; readers of the CSV can tell unknown
// from nothing earned.
QString optionalNumber(const std::optional<qint32>& n)
{
    return n ? QString::number(*n) : QString();
}

// "34 мин 05 с".
QString durationText(int seconds)
{
    // The seconds are padded to two digits and the minutes are not split into hours: 2045 gives
    // "34 мин 05 с", 5400 gives "90 мин 00 с".
    return QStringLiteral("%1 мин %2 с").arg(seconds / 60).arg(seconds % 60, 2, 10, QChar(u'0'));
}

// A number with a decimal comma, as Russian texts write it.
QString decimal(double value, int digits = 1)
{
    // The value is rounded to a fixed number of digits, so a whole mean keeps its decimal: 4 gives
    // "4,0".
    return QString::number(value, 'f', digits).replace(u'.', u',');
}

// ---- PDF ----------------------------------------------------------------------------------

// The page in logical units: A4 portrait inside the margins.
constexpr int kPageWidth = 800;
// With the 10 mm margins renderPdf sets, the printable area is 190 by 277 mm. At the scale
// beginPage chooses, that is 800 by about 1166 units, so a page filled to 1131 still ends inside
// it. Changing the margins or the width changes this sum.
constexpr int kPageHeight = 1131;

// The size is in pixels so that it follows the painter's transform: a 12-pixel font is 12 logical
// units high at whatever resolution the PDF has. A point size would depend on the resolution
// instead.
QFont pageFont(int pixels, bool bold = false)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// Draws wrapped text in the box and returns the height it took.
int drawText(QPainter& painter, const QRect& box, const QString& text, const QFont& font,
             const QColor& color = Qt::black, int flags = Qt::AlignLeft | Qt::AlignTop)
{
    // Font and pen stay set on the painter afterwards, so code that draws lines after a text sets
    // its own pen first. The height returned is that of the whole laid-out text, which can be more
    // than the box holds; callers that must not lose text measure it with textHeight beforehand.
    painter.setFont(font);
    painter.setPen(color);
    QRect used;
    painter.drawText(box, flags | Qt::TextWordWrap, text, &used);
    return used.height();
}

// "1 набор", "3 набора", "5 наборов".
QString setsOfParameters(qsizetype n)
{
    // The word depends on the last digit, except for numbers ending in 11 to 14. So 1 and 21 take
    // "набор", 3 and 23 take "набора", while 5, 11 and 112 take "наборов": for 112 the last digit
    // is 2, but the last two digits are 12.
    const qsizetype tens = n % 100;
    const qsizetype ones = n % 10;
    const char16_t* word = (ones == 1 && tens != 11)                              ? u"набор"
                           : (ones >= 2 && ones <= 4 && (tens < 12 || tens > 14)) ? u"набора"
                                                                                  : u"наборов";
    return QStringLiteral("%1 %2").arg(n).arg(QString::fromUtf16(word));
}

// The folder as the terminal and the pages show it: control characters and bytes that are not
// UTF-8 escaped, so no name splits a line.
QString runName(const RunReview& run)
{
    // The folder name is escaped here when the run carries no shown form of it.
    return run.shownFolder.isEmpty() ? shownName(run.folder) : run.shownFolder;
}

QString totalText(const std::optional<qint32>& total)
{
    return total ? QString::number(*total) : QStringLiteral("?");
}

// Draws the class pages and run pages with one painter. The vertical position is not kept in the
// object: methods take y, draw, and return the y below what they drew, or the height used. Code
// that may overflow a page checks the space before drawing, because nothing can be taken back from
// a page once it is painted.
class PdfReport
{
public:
    PdfReport(QPdfWriter& pdf, QPainter& painter, const ReportOptions& options)
        : m_pdf(pdf), m_painter(painter), m_options(options)
    {
    }

    void beginPage()
    {
        // The writer opens its first page by itself when the painter begins, so newPage is called
        // from the second page on. Calling it for the first as well would put an empty page in
        // front.
        if (m_pages++ > 0)
            m_pdf.newPage();
        // The old scale is cleared before the new one is set; otherwise the factors would multiply
        // from page to page. The factor maps 800 units onto the printable width, and the same
        // factor is used vertically to keep proportions.
        m_painter.resetTransform();
        const double scale = m_pdf.width() / double(kPageWidth);
        m_painter.scale(scale, scale);
        m_painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    }

    // Measures without drawing. The box is far taller than a page so that the height does not
    // limit the layout. The answer holds for drawText only with the same font and the same width,
    // since the width decides where lines wrap.
    int textHeight(const QString& text, const QFont& font, int width)
    {
        m_painter.setFont(font);
        return m_painter.boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap, text).height();
    }

    // The heading takes 26 units, and callers go on at y = 30 after this call. A taller heading
    // needs that number changed in runPage too.
    void continuePage(const QString& name)
    {
        beginPage();
        drawText(m_painter, QRect(0, 0, kPageWidth, 26),
                 QStringLiteral("Работа: %1 (продолжение)").arg(name), pageFont(14, true));
    }

    // The order of calls matters: each block starts at the y the one before returned. flagSummary
    // takes what is left of the page and returns nothing, because gradesTable starts on a page of
    // its own. The marks lines depend on m_options.marks, which markDistribution reads without a
    // check.
    void classPages(const QList<RunReview>& runs, const QStringList& names)
    {
        const ClassStats stats = classStats(runs);
        beginPage();
        int y = 0;
        y += drawText(m_painter, QRect(0, y, kPageWidth, 40),
                      QStringLiteral("Тест по механике: итоги группы"), pageFont(24, true));
        y += 12;
        QStringList lines;
        lines << QStringLiteral("Работ: %1").arg(stats.runs);
        // The reasons line appears only when some total is missing, and the averages only when at
        // least one run has a total, so a class without totals gets no mean or median line.
        if (stats.scored < stats.runs)
            lines << QStringLiteral("С известной суммой баллов: %1 (%2)")
                         .arg(stats.scored)
                         .arg(missingTotalsReasons(runs));
        if (stats.scored > 0) {
            lines << QStringLiteral("Средний балл: %1").arg(decimal(stats.mean))
                  << QStringLiteral("Медиана: %1").arg(decimal(stats.median))
                  << QStringLiteral("Наименьшая сумма: %1, наибольшая: %2")
                         .arg(stats.lowest)
                         .arg(stats.highest);
        }
        if (m_options.marks)
            lines << QStringLiteral("Оценки: %1").arg(markDistribution(runs));
        y += drawText(m_painter, QRect(0, y, kPageWidth, 200), lines.join(u'\n'), pageFont(16));
        y += 20;
        y = histogram(runs, stats, y);
        y += 24;
        y = problemTable(stats, y);
        y += 24;
        flagSummary(runs, y);
        gradesTable(runs, names);
    }

    // The page's line under the name: variant, date, start and end, minutes, the attempt counted.
    static QStringList runHeadLine(const RunReview& run)
    {
        QStringList head;
        head << (run.log.variant ? QStringLiteral("Вариант %1").arg(*run.log.variant)
                                 : QStringLiteral("Вариант не указан"));
        if (!runDate(run).isEmpty())
            head << (runDateFromRecord(run)
                         ? QStringLiteral("дата %1").arg(runDate(run))
                         : QStringLiteral("дата %1 (по времени изменения журнала)")
                               .arg(runDate(run)));
        if (!run.log.start.isEmpty())
            head << QStringLiteral("начало %1").arg(run.log.start);
        head << (run.log.closed ? QStringLiteral("конец %1").arg(run.log.end)
                                : QStringLiteral("тест не закрыт"));
        const RunTiming timing = runTiming(run);
        if (timing.minutesAllowed)
            head << QStringLiteral("отведено %1 мин").arg(*timing.minutesAllowed);
        if (timing.secondsTaken)
            head << QStringLiteral("затрачено %1").arg(durationText(*timing.secondsTaken));
        // Two endings add no words here: Unknown and Cut.
        if (timing.ending != Ending::Unknown && timing.ending != Ending::Cut)
            head << endingWords(timing.ending);
        // counted is an index into attempts and is negative when no start counts, so it is tested
        // before use.
        if (run.counted >= 0)
            head << QStringLiteral("засчитан %1").arg(run.attempts[run.counted].fileName);
        return head;
    }

    // The remarks on a run: its flags, a continuation, every start of a restarted folder, the draw
    // found.
    static QStringList runNotes(const RunReview& run)
    {
        QStringList notes;
        // An empty list from this method makes runPage print that there are no remarks, so a note
        // belongs here only if it is worth showing to the teacher.
        for (const Flag& f : run.flags)
            notes << QStringLiteral("• ") + flagText(f);
        if (!run.log.continued.isEmpty()) {
            notes << QStringLiteral("• тест прерывался и был продолжен в %1: это одна попытка, "
                                    "время теста шло и во время перерыва")
                         .arg(run.log.continued.join(QStringLiteral(", ")));
        }
        // The size test in the loop condition keeps a run with a single start from getting a line;
        // a folder started three times gets three, with the counted one marked. The test is
        // repeated on every pass but does not change.
        for (qsizetype i = 0; i < run.attempts.size() && run.attempts.size() > 1; ++i) {
            const AttemptReview& a = run.attempts[i];
            notes << QStringLiteral("• запуск %1: %2 — вариант %3, начало %4, ответов %5, %6, "
                                    "сумма %7%8")
                         .arg(i + 1)
                         .arg(a.fileName,
                              a.log.variant ? QString::number(*a.log.variant) : QStringLiteral("?"),
                              a.log.start.isEmpty() ? QStringLiteral("?") : a.log.start)
                         .arg(a.log.answers.size())
                         .arg(QString(a.log.closed ? QStringLiteral("закрыт")
                                                   : QStringLiteral("не закрыт")) +
                                  (a.log.continued.isEmpty()
                                       ? QString()
                                       : QStringLiteral(", продолжен в %1")
                                             .arg(a.log.continued.join(QStringLiteral(", ")))),
                              totalText(a.total),
                              i == run.counted ? QStringLiteral(" (засчитан)") : QString());
        }
        if (run.drawRecovered) {
            notes << QStringLiteral("• вариант разыгран заново по времени начала: задачи, "
                                    "рисунки и правильные ответы — те, что видел студент");
        }
        return notes;
    }

    // Lays out one run from the top: name and total side by side, the head lines, the remarks,
    // then a band per slot. Both the remarks and the bands may move on to further pages, which
    // repeat the name through continuePage.
    void runPage(const RunReview& run, const QString& name)
    {
        beginPage();
        int y = 0;
        // The name wraps within 650 units, leaving the right 150 for the total. Both start at the
        // top, so y must become the larger of the two heights or the next line would run into a
        // long name or into the mark under the total.
        y += drawText(m_painter, QRect(0, y, kPageWidth - 150, 60),
                      QStringLiteral("Работа: %1").arg(name), pageFont(20, true));
        QString total = QStringLiteral("Сумма: %1").arg(totalText(run.total));
        if (m_options.marks) {
            const std::optional<int> mark = markOf(run, *m_options.marks);
            if (mark)
                total += QStringLiteral("\nОценка: %1").arg(*mark);
        }
        // The total (and mark) stand at the right; the lines below start under the taller.
        y = std::max(y, drawText(m_painter, QRect(kPageWidth - 150, 0, 150, 60), total,
                                 pageFont(22, true), Qt::black, Qt::AlignRight | Qt::AlignTop));
        const QStringList head = runHeadLine(run);
        y += 4;
        if (run.record) {
            QStringList who;
            if (!run.record->fullName.isEmpty())
                who << run.record->fullName;
            if (!run.record->account.isEmpty())
                who << QStringLiteral("учётная запись %1").arg(run.record->account);
            if (!run.record->host.isEmpty())
                who << QStringLiteral("компьютер %1").arg(run.record->host);
            if (!who.isEmpty())
                y += drawText(m_painter, QRect(0, y, kPageWidth, 40),
                              QStringLiteral("Студент: %1").arg(who.join(QStringLiteral(", "))),
                              pageFont(14));
        }
        y += drawText(m_painter, QRect(0, y, kPageWidth, 40), head.join(QStringLiteral(", ")),
                      pageFont(14));
        if (!run.group.isEmpty() || !run.folder.isEmpty()) {
            y +=
                drawText(m_painter, QRect(0, y, kPageWidth, 40),
                         QStringLiteral("Папка: %1").arg(runName(run)), pageFont(11), Qt::darkGray);
        }

        QStringList notes = runNotes(run);
        if (notes.isEmpty())
            notes << QStringLiteral("Замечаний нет.");
        y += 6;
        // The remarks continue on the next page when there are more than the page holds.
        const QColor noteColor = run.flags.isEmpty() ? Qt::darkGreen : Qt::darkRed;
        // Each remark is measured first and moved whole to a new page when it would cross the
        // bottom edge. The colour follows the flags, not the remarks: a restarted run without
        // flags has its start lines in green.
        for (const QString& note : std::as_const(notes)) {
            const int h = textHeight(note, pageFont(12), kPageWidth);
            if (y + h > kPageHeight) {
                continuePage(name);
                y = 30;
            }
            y += drawText(m_painter, QRect(0, y, kPageWidth, h), note, pageFont(12), noteColor);
        }
        y += 8;
        // A run still going was not read: no slot to show.
        if (run.hasFlag(FlagCode::Running) || run.counted < 0)
            return;
        // Five bands of 200 take 1000 units of the 1131, so they fit on the first page if the
        // remarks end at y = 131 or higher up. Below that, the bands that do not fit go on to a
        // continued page.
        const int band = 200;
        // Statement files stay in the folder from its last start only.
        const bool countedIsLast = run.counted == run.attempts.size() - 1;
        // slotBand gets 194 of the 200 units, starting 4 lower. The separator line it draws 3
        // units above its band thus stays within this slot's share of the page.
        for (int k = 1; k <= kSlotCount; ++k) {
            if (y + band > kPageHeight) {
                continuePage(name);
                y = 30;
            }
            slotBand(run.slots[k], QRect(0, y + 4, kPageWidth, band - 6), countedIsLast,
                     run.hasFlag(FlagCode::JournalOnly));
            y += band;
        }
    }

private:
    // Why some runs have no total, by what kept it unknown.
    static QString missingTotalsReasons(const QList<RunReview>& runs)
    {
        int noLog = 0;
        int unread = 0;
        int running = 0;
        int unknownAnswer = 0;
        for (const RunReview& run : runs) {
            if (run.total)
                continue;
            // The first reason that matches is the one counted, so a run without a total adds to
            // one number only. The order matters for a run with several flags: a running test
            // counts as running even if its log is also missing or unreadable. What remains has a
            // readable log but an answer that could not be judged.
            if (run.hasFlag(FlagCode::Running))
                ++running;
            else if (run.hasFlag(FlagCode::NoLog))
                ++noLog;
            else if (!run.read || run.hasFlag(FlagCode::NotText) ||
                     run.hasFlag(FlagCode::Unreadable) || run.hasFlag(FlagCode::BadName))
                ++unread;
            else
                ++unknownAnswer;
        }
        QStringList reasons;
        if (noLog > 0)
            reasons << QStringLiteral("без журнала: %1").arg(noLog);
        if (unread > 0)
            reasons << QStringLiteral("журнал не прочитан: %1").arg(unread);
        if (running > 0)
            reasons << QStringLiteral("тест ещё идёт: %1").arg(running);
        if (unknownAnswer > 0)
            reasons << QStringLiteral("правильный ответ какой-то задачи не установить: %1")
                           .arg(unknownAnswer);
        return reasons.join(QStringLiteral("; "));
    }

    QString markDistribution(const QList<RunReview>& runs) const
    {
        // The array is indexed by the mark itself, and index 0 holds the runs without a mark. The
        // marks option must be set before this is called; callers test it.
        const std::array<int, 6> counts = markCounts(runs, *m_options.marks);
        QStringList parts;
        for (int mark = 5; mark >= 2; --mark)
            parts << QStringLiteral("«%1» — %2").arg(mark).arg(counts[size_t(mark)]);
        if (counts[0] > 0)
            parts << QStringLiteral("без оценки — %1").arg(counts[0]);
        return parts.join(QStringLiteral(", "));
    }

    int histogram(const QList<RunReview>& runs, const ClassStats& stats, int y)
    {
        if (stats.scored == 0)
            return y;
        drawText(m_painter, QRect(0, y, kPageWidth, 24), QStringLiteral("Распределение сумм"),
                 pageFont(16, true));
        y += 26;
        // The axis covers at least 0 to 25, so charts of different classes look alike, and grows
        // for totals outside it. With a lowest total of -3 and a highest of 18, lo is -3, hi is 25
        // and span is 29; the total -3 is counted at index 0 and 18 at index 21.
        const int lo = std::min(stats.lowest, 0);
        const int hi = std::max(stats.highest, 25);
        const int span = hi - lo + 1;
        QList<int> counts(span, 0);
        for (const RunReview& run : runs) {
            if (run.total)
                ++counts[*run.total - lo];
        }
        // The early return above leaves at least one run with a total, so the maximum is 1 or more
        // and can divide the bar heights below.
        const int maxCount = *std::max_element(counts.begin(), counts.end());
        const int height = 160;
        const double barWidth = double(kPageWidth - 40) / span;
        m_painter.setPen(Qt::black);
        m_painter.drawLine(30, y + height, kPageWidth, y + height);
        for (int i = 0; i < span; ++i) {
            const double x = 35 + i * barWidth;
            if (counts[i] > 0) {
                // The tallest bar gets 140 of the 160 units, leaving room above it for its count,
                // which is drawn 16 units high. With a maximum of 4, a count of 3 gives 3 * 140 /
                // 4 = 105 units.
                const int h = counts[i] * (height - 20) / maxCount;
                m_painter.fillRect(QRectF(x, y + height - h, barWidth - 2, h),
                                   QColor(70, 110, 180));
                drawText(m_painter, QRect(int(x) - 5, y + height - h - 16, int(barWidth) + 10, 16),
                         QString::number(counts[i]), pageFont(11), Qt::black, Qt::AlignHCenter);
            }
            const int value = lo + i;
            // Up to 40 columns each value has its label; beyond that the columns become too
            // narrow, and only multiples of 5 are labelled, negative ones included.
            if (span <= 40 || value % 5 == 0) {
                drawText(m_painter, QRect(int(x) - 5, y + height + 2, int(barWidth) + 10, 14),
                         QString::number(value), pageFont(10), Qt::black, Qt::AlignHCenter);
            }
        }
        drawText(m_painter, QRect(0, y, 30, 16), QStringLiteral("работ"), pageFont(10));
        return y + height + 20;
    }

    int problemTable(const ClassStats& stats, int y)
    {
        drawText(m_painter, QRect(0, y, kPageWidth, 24), QStringLiteral("Задачи"),
                 pageFont(16, true));
        y += 28;
        // Six columns across the page; each header wraps within its column and the row of
        // headers is as tall as the tallest.
        const int cols[] = {0, 290, 390, 490, 590, 690};
        const int widths[] = {285, 95, 95, 95, 95, 110};
        const QString heads[] = {
            QStringLiteral("Задача банка (номер в тесте)"),
            QStringLiteral("Открывали"),
            QStringLiteral("Решили верно"),
            QStringLiteral("Попыток в среднем"),
            QStringLiteral("Баллов в среднем"),
            QStringLiteral("Индекс дискриминации"),
        };
        int headHeight = 0;
        for (int c = 0; c < 6; ++c)
            headHeight = std::max(headHeight, textHeight(heads[c], pageFont(12, true), widths[c]));
        for (int c = 0; c < 6; ++c)
            drawText(m_painter, QRect(cols[c], y, widths[c], headHeight), heads[c],
                     pageFont(12, true));
        y += headHeight + 4;
        m_painter.setPen(Qt::gray);
        m_painter.drawLine(0, y - 2, kPageWidth, y - 2);
        for (int k = 1; k <= kSlotCount; ++k) {
            for (int p : slotAlternatives(k)) {
                // The statistics are indexed by the problem's number in the bank, not by the slot:
                // a slot has a row for each of its alternatives, and the slot number k appears in
                // the caption alone.
                const ProblemStats& ps = stats.problems[p];
                // A problem nobody had shows dashes instead of averages over no runs. The share is
                // a fraction: 0.667 is printed as "67 %". Discrimination is tested separately, as
                // it can be absent even when there are runs.
                const QString cells[] = {
                    QStringLiteral("%1. %2 (задача %3)")
                        .arg(p)
                        .arg(windowTraits(p).caption.trimmed())
                        .arg(k),
                    QString::number(ps.runs),
                    ps.runs ? QStringLiteral("%1 %").arg(std::lround(100 * ps.rightShare))
                            : QStringLiteral("—"),
                    ps.runs ? decimal(ps.meanAttempts) : QStringLiteral("—"),
                    ps.runs ? decimal(ps.meanPoints) : QStringLiteral("—"),
                    ps.discrimination ? decimal(*ps.discrimination, 2) : QStringLiteral("—"),
                };
                // The row is as high as its tallest cell, so the height is found over the six
                // columns before any of them is drawn. A long caption then pushes the next row
                // down instead of overlapping it.
                int h = 0;
                for (int c = 0; c < 6; ++c)
                    h = std::max(h, textHeight(cells[c], pageFont(13), widths[c]));
                for (int c = 0; c < 6; ++c)
                    drawText(m_painter, QRect(cols[c], y, widths[c], h), cells[c], pageFont(13));
                y += h + 1;
            }
        }
        y += 4;
        y += drawText(m_painter, QRect(0, y, kPageWidth, 60),
                      QStringLiteral("Индекс дискриминации — корреляция баллов за задачу с суммой "
                                     "баллов за остальные четыре задачи: чем он выше, тем лучше "
                                     "задача отделяет сильных от слабых. Меньше чем по %1 работам "
                                     "он не считается («—»); не считается и тогда, когда все "
                                     "получили за задачу одно и то же. Работы без суммы баллов "
                                     "(нет журнала, журнал не читается) в статистику не входят.")
                          .arg(kMinRunsForDiscrimination),
                      pageFont(11), Qt::darkGray);
        return y;
    }

    void flagSummary(const QList<RunReview>& runs, int y)
    {
        QStringList lines;
        // The meanings alone: the codes are the CSV's, not the teacher's.
        for (const auto& [code, meaning] : flagGlossary()) {
            // Flags are matched to the glossary by code name, and lines come in the glossary's
            // order. Meanings that no run has are left out, and with none left the heading is not
            // printed either.
            int count = 0;
            for (const RunReview& run : runs) {
                for (const Flag& f : run.flags)
                    count += flagCodeName(f.code) == code ? 1 : 0;
            }
            if (count > 0)
                lines << QStringLiteral("%1: %2").arg(meaning).arg(count);
        }
        if (lines.isEmpty())
            return;
        y += drawText(m_painter, QRect(0, y, kPageWidth, 24),
                      QStringLiteral("Замечания (работ с замечанием)"), pageFont(16, true));
        drawText(m_painter, QRect(0, y + 4, kPageWidth, kPageHeight - y), lines.join(u'\n'),
                 pageFont(12));
    }

    // The grades: one row per run, as many pages as needed; a row grows to hold a long name or
    // flag list. Each folder level above runs (the PATH, and each folder between it and the
    // runs) ends with its subtotal, the inner ones first. The groups of copies found follow the
    // table, a line each.
    void gradesTable(const QList<RunReview>& runs, const QStringList& names)
    {
        const bool marks = m_options.marks.has_value();
        // Starting at the bottom edge makes the first call of fit open a page, so the table's
        // first page comes about in the same way as the later ones.
        int y = kPageHeight;
        // Must be called with the height of a piece before that piece is drawn. If the piece does
        // not fit, it opens a page, prints title, note and column heads, and moves y below them.
        // Subtotals and the copies list go through it too, so their new pages carry the same
        // heads.
        const auto fit = [&](int height) {
            if (y + height <= kPageHeight)
                return;
            beginPage();
            y = 0;
            y += drawText(m_painter, QRect(0, y, kPageWidth, 30), QStringLiteral("Ведомость"),
                          pageFont(20, true));
            y += drawText(m_painter, QRect(0, y, kPageWidth, 30),
                          QStringLiteral("Дата — из записи о запуске (run.ini рядом с журналом), "
                                         "под работой — имя студента из неё. Дата со звёздочкой "
                                         "(*) — по времени изменения файла журнала: записи нет, "
                                         "а в журнале только время суток. Пустая сумма: журнала "
                                         "нет, он не читается или не текст теста."),
                          pageFont(10), Qt::darkGray);
            y += 6;
            // There must be kGradeColumns entries, since gradesRow gets a bare pointer and reads
            // that many. Without marks the tenth head stays as an empty string, so the remarks
            // keep their column.
            const QString heads[] = {
                QStringLiteral("Работа"),   QStringLiteral("Дата"),
                QStringLiteral("Вар."),     QStringLiteral("1"),
                QStringLiteral("2"),        QStringLiteral("3"),
                QStringLiteral("4"),        QStringLiteral("5"),
                QStringLiteral("Сумма"),    marks ? QStringLiteral("Оц.") : QString(),
                QStringLiteral("Замечания")};
            y += gradesRow(heads, y, true) + 2;
            m_painter.setPen(Qt::gray);
            m_painter.drawLine(0, y - 1, kPageWidth, y - 1);
        };
        const QList<RunGroup> groups = runGroups(runs);
        // The groups are walked once, alongside the rows, so they must come ordered by their last
        // member, inner before outer where these coincide. With groups A/x of rows 0 and 1, A/y of
        // rows 2 and 3, and A of all four, row 1 is followed by the subtotal of A/x and row 3 by
        // those of A/y and A. A group out of order would hold up the ones after it.
        qsizetype nextGroup = 0;
        for (qsizetype i = 0; i < runs.size(); ++i) {
            const RunReview& run = runs[i];
            QString cells[kGradeColumns];
            cells[0] = names[i];
            if (run.record && !run.record->fullName.isEmpty())
                cells[0] += u'\n' + run.record->fullName;
            cells[1] = runDate(run);
            if (!cells[1].isEmpty() && !runDateFromRecord(run))
                cells[1] += QStringLiteral(" *");
            cells[2] = run.log.variant ? QString::number(*run.log.variant) : QString();
            for (int k = 1; k <= kSlotCount; ++k) {
                const SlotReview& s = run.slots[k];
                // Slots 1 to 5 fill cells 3 to 7. Known points are shown even when the run has no
                // total. Unknown points leave the cell empty if the total is unknown too, and show
                // "?" if there is a total.
                cells[2 + k] = !run.total && !s.points ? QString()
                               : s.points              ? QString::number(*s.points)
                                                       : QStringLiteral("?");
            }
            cells[8] = totalText(run.total);
            if (marks) {
                const std::optional<int> mark = markOf(run, *m_options.marks);
                cells[9] = mark ? QString::number(*mark) : QString();
            }
            cells[10] = flagWords(run);
            fit(gradesHeight(cells, false));
            y += gradesRow(cells, y, false);
            for (; nextGroup < groups.size() && groups[nextGroup].members.last() == i;
                 ++nextGroup) {
                const QString subtotal = groupSubtotal(runs, groups[nextGroup]);
                const QFont font = pageFont(12, groups[nextGroup].depth == 0);
                const int h = textHeight(subtotal, font, kPageWidth) + 8;
                fit(h);
                drawText(m_painter, QRect(0, y + 2, kPageWidth, h), subtotal, font);
                y += h;
            }
        }
        const QStringList copies = copyGroupNotes(runs);
        if (copies.isEmpty())
            return;
        const int headHeight = textHeight(QStringLiteral("Копии"), pageFont(16, true), kPageWidth);
        // The 12 units cover the gap of 8 added after this call plus a small reserve, so the
        // heading stays on the page that fit has settled on.
        fit(headHeight + 12);
        y += 8;
        y += drawText(m_painter, QRect(0, y, kPageWidth, headHeight), QStringLiteral("Копии"),
                      pageFont(16, true));
        for (const QString& line : std::as_const(copies)) {
            const int h = textHeight(line, pageFont(12), kPageWidth);
            fit(h);
            y += drawText(m_painter, QRect(0, y, kPageWidth, h), line, pageFont(12));
        }
    }

    // "Итого по группе 11А: работ 12, с суммой 11, средний балл 17,3, медиана 18, от 9 до
    // 25; оценки …".
    QString groupSubtotal(const QList<RunReview>& runs, const RunGroup& group) const
    {
        // The members are indices into the full list of runs. They are gathered into a list of
        // their own so that the same statistics and mark counts as for the whole class can be used
        // on the group.
        QList<RunReview> members;
        for (int i : group.members)
            members.append(runs[i]);
        const ClassStats stats = classStats(members);
        QString text =
            QStringLiteral("Итого по группе %1: работ %2").arg(group.path).arg(stats.runs);
        // Returns before the averages, which mean nothing without a total; the marks are left out
        // as well in this case.
        if (stats.scored == 0)
            return text + QStringLiteral(", ни одной суммы");
        text += QStringLiteral(", с суммой %1, средний балл %2, медиана %3, от %4 до %5")
                    .arg(stats.scored)
                    .arg(decimal(stats.mean), decimal(stats.median))
                    .arg(stats.lowest)
                    .arg(stats.highest);
        if (m_options.marks)
            text += QStringLiteral("; оценки: %1").arg(markDistribution(members));
        return text;
    }

    // Column starts and widths belong together: a start plus its width stays short of the next
    // start, for example 190 + 75 = 265 before 270, and the last column ends at 565 + 235 = 800,
    // the page width. When a column is added, both arrays, the heads and the cell indices in
    // gradesTable change with it.
    static constexpr int kGradeColumns = 11;
    static constexpr int kGradeCols[kGradeColumns] = {0,   190, 270, 310, 345, 380,
                                                      415, 450, 485, 530, 565};
    static constexpr int kGradeWidths[kGradeColumns] = {185, 75, 38, 33, 33, 33,
                                                        33,  33, 43, 33, 235};

    // cells must point to kGradeColumns strings. gradesRow calls this again with the same font
    // weight, so the height given to fit is the height the row then takes.
    int gradesHeight(const QString* cells, bool bold)
    {
        int h = 0;
        for (int c = 0; c < kGradeColumns; ++c)
            h = std::max(h, textHeight(cells[c], pageFont(12, bold), kGradeWidths[c]));
        return h + 2;
    }

    int gradesRow(const QString* cells, int y, bool bold)
    {
        const int h = gradesHeight(cells, bold);
        for (int c = 0; c < kGradeColumns; ++c) {
            drawText(m_painter, QRect(kGradeCols[c], y, kGradeWidths[c], h), cells[c],
                     pageFont(12, bold), Qt::black, Qt::AlignLeft | Qt::AlignTop);
        }
        return h;
    }

    // A slot's answers in order, each with its time and verdict; the first few of many.
    static QStringList slotAnswerLines(const SlotReview& s)
    {
        QStringList lines;
        if (s.answers.isEmpty())
            lines << QStringLiteral("Ответов нет.");
        // With 9 answers, the first 6 are listed and a last line says that 3 more follow. The
        // limit keeps the list short enough to leave room in the band for the correct answer and
        // the points.
        const int shown = 6;
        for (qsizetype i = 0; i < s.answers.size() && i < shown; ++i) {
            const GivenAnswer& a = s.answers[i];
            // The tests go from least to most known: the text is not a number, the number could
            // not be judged, or it was judged. right is an optional, so its presence must be
            // tested before its value is read.
            const QString verdict = !a.value   ? QStringLiteral("не число")
                                    : !a.right ? QStringLiteral("?")
                                    : *a.right ? QStringLiteral("верно")
                                               : QStringLiteral("неверно");
            lines << QStringLiteral("%1  «%2» — %3").arg(a.line.time, a.line.text, verdict);
        }
        if (s.answers.size() > shown)
            lines << QStringLiteral("… и ещё %1").arg(s.answers.size() - shown);
        return lines;
    }

    // Under a slot's answers: the correct answer and solution, where the figure and statement
    // come from when no statement file is at hand, rows that cannot be told apart, the points.
    static QStringList slotTail(const SlotReview& s, bool hasFigure, bool countedIsLast,
                                bool fromJournal)
    {
        QStringList tail;
        if (s.correct) {
            QString solution = s.solution;
            solution.replace(u'\r', u' ');
            tail << QStringLiteral("Правильный ответ: %1").arg(*s.correct);
            // The solution is left out when it is just the answer again: with the answer 12, a
            // solution of "12" adds no line.
            if (!solution.trimmed().isEmpty() && solution.trimmed() != QString::number(*s.correct))
                tail << QStringLiteral("Решение: %1").arg(solution.trimmed());
        } else if (!s.answers.isEmpty()) {
            tail << QStringLiteral("Правильный ответ неизвестен");
        }
        // These notes explain where a figure comes from when there is no statement file. The
        // journal case is tested first, because the later wordings speak of a folder and of
        // unopened problems, which cannot be known for a run found in the journal alone.
        if (!s.statementPresent && hasFigure && fromJournal) {
            // No folder here ever held the run: whether a slot was opened is not known, only
            // what the journal took.
            tail << (s.answers.isEmpty()
                         ? QStringLiteral("Работа есть только в системном журнале, ответов по "
                                          "этой задаче в нём нет; файла условия здесь нет: "
                                          "рисунок и условие — по розыгрышу варианта из "
                                          "системного журнала")
                         : QStringLiteral("Работа есть только в системном журнале; файла "
                                          "условия здесь нет: рисунок и условие — по розыгрышу "
                                          "варианта из системного журнала"));
        } else if (!s.statementPresent && hasFigure) {
            // An earlier start being the counted one comes first, since then a missing file says
            // nothing about whether the problem was opened. Otherwise an answer shows that it was,
            // and without an answer the file is missing because it was not.
            tail << (!countedIsLast ? QStringLiteral("Файлы условий остаются только от "
                                                     "последнего запуска; рисунок и условие — "
                                                     "по розыгрышу варианта")
                     : !s.answers.isEmpty()
                         ? QStringLiteral("Файла условия нет, хотя ответ дан; рисунок и условие "
                                          "— по розыгрышу варианта")
                         : QStringLiteral("Файла условия нет (задача не открывалась); рисунок и "
                                          "условие — по розыгрышу варианта"));
        }
        if (s.rows.size() > 1 && !s.drawnRow) {
            tail << QStringLiteral("Условие%1 дают %2 параметров (они различаются рисунком)")
                        .arg(s.correct ? QStringLiteral(" и ответ") : QString(),
                             setsOfParameters(s.rows.size()));
        }
        tail << QStringLiteral("Попыток: %1, баллов: %2")
                    .arg(s.attempts)
                    .arg(s.points ? QString::number(*s.points) : QStringLiteral("?"));
        return tail;
    }

    // countedIsLast: the statement files in the folder are the counted start's; fromJournal: the
    // run was graded from the system journal alone, and no folder holds it.
    void slotBand(const SlotReview& s, const QRect& band, bool countedIsLast, bool fromJournal)
    {
        m_painter.setPen(QColor(200, 200, 200));
        m_painter.drawLine(band.left(), band.top() - 3, band.right(), band.top() - 3);

        // The figure, fitted into a square at the left.
        const int side = std::min(band.height() - 4, 190);
        const QRect figureBox(band.left(), band.top() + 2, side, side);
        const std::optional<FigureSource> figure = slotFigure(s);
        if (figure) {
            // Vectors and text on the page, from the run's own row: what the student saw.
            const QSize visible = figureView(figure->problem).visible();
            // The figure keeps its proportions and sits at the top left of the square: a visible
            // area of 400 by 300 becomes 190 by 142. The frame then follows the figure, not the
            // square.
            const QSize fitted = visible.scaled(figureBox.size(), Qt::KeepAspectRatio);
            const QRect target(figureBox.topLeft(), fitted);
            paintFigure(m_painter, figure->problem, figure->row, target);
            // paintFigure draws with the same painter, so pen and brush are set anew; with a brush
            // still set, drawRect would fill the frame over the figure.
            m_painter.setPen(Qt::lightGray);
            m_painter.setBrush(Qt::NoBrush);
            m_painter.drawRect(target);
        } else {
            // The grey box says why there is no figure. Problem 0 means the problem is not known,
            // either because the file was not recognised or because there is none; with a known
            // problem it is the parameter row that could not be settled.
            m_painter.fillRect(figureBox, QColor(240, 240, 240));
            drawText(m_painter, figureBox.adjusted(8, 8, -8, -8),
                     s.problem == 0 && s.statementPresent
                         ? QStringLiteral("Файл условия не узнан: рисунок не построить")
                     : s.problem == 0
                         ? QStringLiteral("Файла условия нет: задача не открывалась")
                         : QStringLiteral("Условие дают несколько строк параметров, а вариант "
                                          "заново не разыгран: рисунок не выбрать"),
                     pageFont(12), Qt::darkGray, Qt::AlignCenter);
        }

        // The statement as the window's view reads it.
        const int statementLeft = band.left() + side + 10;
        const int statementWidth = 330;
        // The statement is worked out from the same problem and row as the figure, so without a
        // figure this column stays empty.
        if (figure) {
            // The statement file's bytes as the exam writes them for the row, from the review's
            // rows worked out.
            QTextDocument doc;
            loadRtf(rowFacts(figure->problem, figure->row).statement, doc);
            doc.setTextWidth(statementWidth);
            // The document draws from its own origin, so the painter is moved to the column and
            // put back afterwards; without the restore, the answers would be shifted too. The clip
            // rectangle cuts a long statement at the height of the band.
            m_painter.save();
            m_painter.translate(statementLeft, band.top());
            doc.drawContents(&m_painter, QRectF(0, 0, statementWidth, band.height()));
            m_painter.restore();
        }

        // The slot's answers and points.
        const int left = statementLeft + statementWidth + 10;
        // For a band from 0, left is 190 + 10 + 330 + 10 = 540, and QRect's right edge is 799, so
        // 259 units remain for the answers.
        const int width = band.right() - left;
        int y = band.top();
        QString title = QStringLiteral("Задача %1").arg(s.slot);
        if (s.problem)
            title += QStringLiteral(": %1 (№ %2)")
                         .arg(windowTraits(s.problem).caption.trimmed())
                         .arg(s.problem);
        y += drawText(m_painter, QRect(left, y, width, 40), title, pageFont(14, true));
        const QStringList lines = slotAnswerLines(s);
        y += drawText(m_painter, QRect(left, y + 2, width, 130), lines.join(u'\n'), pageFont(12));
        const QStringList tail = slotTail(s, figure.has_value(), countedIsLast, fromJournal);
        // The box takes what is left of the band under the answers, so this text has the less room
        // the more answers there are.
        drawText(m_painter, QRect(left, y + 6, width, band.bottom() - y - 6), tail.join(u'\n'),
                 pageFont(12, false));
    }

    // The references are not owned: writer, painter and options must outlive the report, as they
    // do in renderPdf.
    QPdfWriter& m_pdf;
    QPainter& m_painter;
    const ReportOptions& m_options;
    int m_pages = 0;
};

} // namespace

QString flagWords(const RunReview& run)
{
    QStringList words;
    for (const Flag& f : run.flags)
        words.append(flagWord(f.code));
    return words.join(QStringLiteral(", "));
}

// The one test of where the date comes from. runDate uses it to choose, and the pages use it to
// mark a date taken from the file time, so the mark and the date agree.
bool runDateFromRecord(const RunReview& run)
{
    return run.record && run.record->started.isValid();
}

QString runDate(const RunReview& run)
{
    // The day as the record wrote it, in the zone of the computer the run was sat on.
    if (runDateFromRecord(run))
        return run.record->started.date().toString(Qt::ISODate);
    // Without a record and without a file time the date is empty, and callers leave it out or
    // leave the cell blank.
    if (!run.modified)
        return {};
    // This date is in the local zone of the computer making the report, so a log changed near
    // midnight can fall on another day elsewhere.
    return QDateTime::fromSecsSinceEpoch(*run.modified).date().toString(Qt::ISODate);
}

// Three fields separated by tabs: name, total or "?", and flag words, the last empty for a run
// without flags.
QString summaryLine(const RunReview& run)
{
    return QStringLiteral("%1\t%2\t%3").arg(runName(run), totalText(run.total), flagWords(run));
}

QByteArray csvReport(const QList<RunReview>& runs, const ReportOptions& options)
{
    const QChar sep = options.separator;
    QStringList rows;
    // The heads and the cells below are two separate lists that must keep the same order and
    // number: 4 columns, 3 for each slot, then 15 more. The mark comes last and only when asked
    // for, so the other columns keep their places.
    QStringList head{QStringLiteral("folder"), QStringLiteral("variant"), QStringLiteral("start"),
                     QStringLiteral("end")};
    for (int k = 1; k <= kSlotCount; ++k) {
        head << QStringLiteral("problem%1").arg(k) << QStringLiteral("attempts%1").arg(k)
             << QStringLiteral("points%1").arg(k);
    }
    head << QStringLiteral("total") << QStringLiteral("flags") << QStringLiteral("name")
         << QStringLiteral("group") << QStringLiteral("date") << QStringLiteral("log")
         << QStringLiteral("starts") << QStringLiteral("student") << QStringLiteral("account")
         << QStringLiteral("minutes") << QStringLiteral("taken_minutes")
         << QStringLiteral("continued") << QStringLiteral("ended") << QStringLiteral("subgroup")
         << QStringLiteral("copy_of");
    if (options.marks)
        head << QStringLiteral("mark");
    rows << head.join(sep);
    for (const RunReview& run : runs) {
        QStringList cells;
        // Text from folders, logs and records goes through csvText; numbers, dates and codes go in
        // as they are, so a negative number of points remains a number. The folder is written as
        // it is, and the shown name stands in when there is none. The end is left empty for a test
        // that was not closed.
        cells << csvText(run.folder.isEmpty() ? runName(run) : run.folder, sep)
              << (run.log.variant ? QString::number(*run.log.variant) : QString())
              << csvText(run.log.start, sep)
              << csvText(run.log.closed ? run.log.end : QString(), sep);
        for (int k = 1; k <= kSlotCount; ++k) {
            const SlotReview& s = run.slots[k];
            // Without a log read there is nothing to count: an empty cell, not a zero.
            cells << (s.problem ? QString::number(s.problem) : QString())
                  << (run.read ? QString::number(s.attempts) : QString())
                  << optionalNumber(s.points);
        }
        const RunTiming timing = runTiming(run);
        const QStringList groups = groupsOf(run);
        // These cells follow the heads from "total" on. Time taken is cut to whole minutes: 2099
        // seconds give 34. The subgroup is the last entry of groupsOf, or empty without groups.
        cells << optionalNumber(run.total) << flagCodes(run) << csvText(run.name, sep)
              << csvText(run.group, sep) << runDate(run)
              << csvText(run.counted >= 0 ? run.attempts[run.counted].fileName : QString(), sep)
              << QString::number(run.attempts.size())
              << csvText(run.record ? run.record->fullName : QString(), sep)
              << csvText(run.record ? run.record->account : QString(), sep)
              << optionalNumber(timing.minutesAllowed)
              << (timing.secondsTaken ? QString::number(*timing.secondsTaken / 60) : QString())
              << (run.read ? QString::number(int(timing.continued)) : QString())
              << endingCode(timing.ending)
              << csvText(groups.isEmpty() ? QString() : groups.last(), sep)
              << csvText(copyNote(run), sep);
        if (options.marks) {
            const std::optional<int> mark = markOf(run, *options.marks);
            cells << (mark ? QString::number(*mark) : QString());
        }
        rows << cells.join(sep);
    }
    // UTF-8 with its byte order mark, so a spreadsheet in a Russian locale reads the Cyrillic
    // right; lines end in CR LF as RFC 4180 has it.
    return "\xEF\xBB\xBF" + (rows.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

namespace {

// Renders the class pages (when asked) and the pages of runs [first, end) into one PDF.
bool renderPdf(const QList<RunReview>& runs, const QStringList& names, QIODevice& device,
               const ReportOptions& options, bool classPages, qsizetype first, qsizetype end)
{
    // Page size, margins and resolution are set before the painter begins, since beginning opens
    // the first page with the layout in force. beginPage takes its scale from the resulting width,
    // so the resolution can change without touching the layout.
    QPdfWriter pdf(&device);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageOrientation(QPageLayout::Portrait);
    pdf.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
    pdf.setResolution(150);
    pdf.setTitle(QStringLiteral("Тест по механике: итоги"));
    pdf.setCreator(QStringLiteral("mechanics-review"));
    QPainter painter;
    if (!painter.begin(&pdf))
        return false;
    PdfReport report(pdf, painter, options);
    if (classPages)
        report.classPages(runs, names);
    for (qsizetype i = first; i < end; ++i)
        report.runPage(runs[i], names[i]);
    // Ending the painter completes the document on the device, so the bytes may be used only after
    // this returns.
    return painter.end();
}

// The parts' pages in order in one document: the first part's document (its title, creator and
// catalogue) with the later parts' pages appended. Nothing when a part cannot be read.
std::optional<QByteArray> joinPdfs(const QList<QByteArray>& parts)
{
    try {
        // Pages copied from a part read its streams when the joined document is written, so
        // every part stays open until then.
        std::vector<std::unique_ptr<QPDF>> documents;
        for (qsizetype i = 0; i < parts.size(); ++i) {
            auto document = std::make_unique<QPDF>();
            document->setSuppressWarnings(true);
            const std::string description = "part " + std::to_string(i + 1);
            // qpdf reads from the given memory without copying it, so parts must stay unchanged
            // until the joined document has been written. The description serves only to name the
            // input in messages.
            document->processMemoryFile(description.c_str(), parts[i].constData(),
                                        size_t(parts[i].size()));
            documents.push_back(std::move(document));
        }
        // The first document is both a source and the target, so parts must not be empty. Pages
        // are appended in the order of the parts, which keeps the runs in order.
        QPDFPageDocumentHelper joined(*documents.front());
        for (size_t i = 1; i < documents.size(); ++i) {
            for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(*documents[i]).getAllPages())
                joined.addPage(page, false);
        }
        QPDFWriter writer(*documents.front());
        writer.setOutputMemory();
        // The parts' streams are compressed already: they are copied as they are.
        writer.setDecodeLevel(qpdf_dl_none);
        writer.write();
        const std::shared_ptr<Buffer> buffer = writer.getBufferSharedPointer();
        // The bytes are copied into the QByteArray, as qpdf's buffer is released on return.
        return QByteArray(reinterpret_cast<const char*>(buffer->getBuffer()),
                          qsizetype(buffer->getSize()));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// How many parts the pages are rendered in when the caller leaves it to the machine: one per
// core, and one for a class too small to gain from more. MECHANICS_REVIEW_PDF_THREADS caps the
// cores used (1: the one-thread path).
int pdfPartsFor(qsizetype runs)
{
    // Fewer runs than this to a part, and joining costs more than the second core gains.
    constexpr qsizetype kRunsPerPart = 25;
    // The variable can lower the number of threads but not raise it, and a value that is zero,
    // negative or not a number is ignored.
    int threads = QThread::idealThreadCount();
    bool set = false;
    const int asked = qEnvironmentVariableIntValue("MECHANICS_REVIEW_PDF_THREADS", &set);
    if (set && asked > 0)
        threads = std::min(threads, asked);
    // With 8 cores, 30 runs give 1 part, 100 give 4, and 300 give 8 rather than 12. The upper
    // bound is kept at 1 or more because std::clamp needs it not to be below the lower one.
    return int(std::clamp<qsizetype>(runs / kRunsPerPart, 1, std::max(threads, 1)));
}

} // namespace

// Zero or fewer parts means the machine decides. The result is false when the PDF could not be
// made or not all of it was written to the device.
bool writePdfReport(const QList<RunReview>& runs, QIODevice& device, const ReportOptions& options,
                    int parts)
{
    const QStringList names = shownRunNames(runs);
    if (parts <= 0)
        parts = pdfPartsFor(runs.size());
    // There are no more parts than runs, so no part is empty. An empty list gives 0 parts and
    // takes the direct path, which still makes the class pages.
    parts = int(std::min<qsizetype>(parts, runs.size()));
    if (parts <= 1)
        return renderPdf(runs, names, device, options, true, 0, runs.size());

    // Contiguous parts of the runs, each rendered into memory on a thread of its own; the first
    // part also holds the class pages.
    QList<QByteArray> rendered(parts);
    bool allRendered = true;
    {
        std::vector<std::thread> threads;
        // One char per thread rather than vector<bool>, which packs its flags into shared words:
        // threads writing neighbouring flags at the same time would then touch the same memory.
        std::vector<char> done(size_t(parts), 0);
        for (int p = 0; p < parts; ++p) {
            threads.emplace_back([&, p] {
                // The end of one part is computed like the start of the next, so the parts meet
                // without gap or overlap: 10 runs in 3 parts give 0 to 3, 3 to 6 and 6 to 10. The
                // threads only read the runs, names and options, and write to their own entries of
                // rendered and done.
                const qsizetype first = runs.size() * p / parts;
                const qsizetype end = runs.size() * (p + 1) / parts;
                QBuffer buffer(&rendered[p]);
                buffer.open(QIODevice::WriteOnly);
                done[size_t(p)] = renderPdf(runs, names, buffer, options, p == 0, first, end);
            });
        }
        // The results are read after every thread has been joined, and the lambdas refer to local
        // variables here, so none may still run when this block ends.
        for (std::thread& t : threads)
            t.join();
        allRendered = std::all_of(done.begin(), done.end(), [](char d) { return d != 0; });
    }
    const std::optional<QByteArray> joined =
        allRendered ? joinPdfs(rendered) : std::optional<QByteArray>();
    // Should the parts not join, the pages are rendered again on this thread alone: the
    // teacher gets the report either way.
    if (!joined)
        return renderPdf(runs, names, device, options, true, 0, runs.size());
    // The device is untouched until here, as the parts were rendered into memory; this is why the
    // rendering above can start afresh on it after a failed join. A short write counts as failure.
    return device.write(*joined) == joined->size();
}

} // namespace mech::review
