// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheet.h"

#include "problems/evaluation.h"
#include "problems/figurepaint.h"
#include "problems/problem.h"
#include "problems/registry.h"
#include "text/rtfreader.h"
#include "text/textfile.h"

#include <QPainter>
#include <QTextDocument>

#include <charconv>

namespace mech::sheet {

namespace {

// Rows are used from index 1, so element 0 never reaches the text; parseParams and checkParams
// follow the same numbering.
QString joinParams(const ParamRow& row, QChar separator)
{
    QStringList parts;
    for (int c = 1; c <= kParamColumns; ++c)
        parts.append(QString::number(row[c]));
    return parts.join(separator);
}

} // namespace

// Returns an empty string when the row is acceptable, otherwise a message about the first column
// that fails.
QString checkParams(int problem, const ParamRow& row)
{
    // Has to come before the loop, which looks up the problem's entry by this number.
    if (!isProblem(problem))
        return QStringLiteral("номер задачи %1 вне 1–%2").arg(problem).arg(problemCount());
    for (int c = 1; c <= kParamColumns; ++c) {
        if (row[c] < 1 || row[c] > problemEntry(problem).ranges[c]) {
            return QStringLiteral("индекс %1 столбца %2 вне 1–%3 у задачи %4")
                .arg(row[c])
                .arg(c)
                .arg(problemEntry(problem).ranges[c])
                .arg(problem);
        }
    }
    return {};
}

// Checks only the form of the text: nine comma-separated integers that fit a byte. A 0 passes here
// but is refused by checkParams, which also knows the upper limit of each column.
std::optional<ParamRow> parseParams(const QString& text)
{
    // Empty pieces are kept, so "1,,3" still counts three parts and the blank one then fails in
    // toInt; a trailing comma after nine numbers makes ten parts and is refused.
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 9)
        return std::nullopt;
    ParamRow row{};
    for (int c = 1; c <= kParamColumns; ++c) {
        bool ok = false;
        const int value = parts[c - 1].trimmed().toInt(&ok);
        // The range test precedes the narrowing to quint8, where 256 would otherwise silently
        // become 0.
        if (!ok || value < 0 || value > 255)
            return std::nullopt;
        row[c] = static_cast<quint8>(value);
    }
    return row;
}

// For a problem the evaluator does not accept, the result carries just the problem and the row,
// with the other fields left as constructed.
Rendering render(int problem, const ParamRow& row, bool withFigure)
{
    Rendering r;
    r.problem = problem;
    r.params = row;
    ProblemEvaluator evaluator(problem);
    if (!evaluator.isValid())
        return r;
    // One of the two calls runs the evaluator on the row; the answer, solution and statement are
    // read from it afterwards, so those reads must stay below.
    if (withFigure)
        r.figure = evaluator.renderFigure(row);
    else
        evaluator.evaluate(row);
    r.answer = evaluator.answer();
    r.solution = evaluator.solution();
    r.statement = evaluator.statementLines();
    return r;
}

AnswerCalculator::AnswerCalculator(int problem) : m_problem(problem), m_evaluator(problem) {}

// An invalid evaluator gives answer 0 and an empty solution, overwriting whatever the caller
// passed in. The evaluator is a member, so successive rows reuse it.
void AnswerCalculator::compute(const ParamRow& row, qint32& answer, QString& solution)
{
    if (!m_evaluator.isValid()) {
        answer = 0;
        solution.clear();
        return;
    }
    m_evaluator.evaluate(row);
    answer = m_evaluator.answer();
    solution = m_evaluator.solution();
}

void AnswerCalculator::appendKeyLine(const ParamRow& row, QByteArray& out)
{
    qint32 answer = 0;
    compute(row, answer, m_solution);
    // The qualification is needed because the member function of the same name hides the free one.
    // That one writes no line end, hence the newline added next.
    sheet::appendKeyLine(out, m_problem, row, answer, m_solution);
    out.append('\n');
}

// Appends problem, parameters, answer and quoted solution, keeping what out already holds. Problem
// 3 with nine ones, answer 42 and solution "a" reserves 132 + 2 + 2 = 136 bytes, writes 2 + 18 + 3
// + 3 = 26, and the final truncate drops the other 110.
void appendKeyLine(QByteArray& out, int problem, const ParamRow& row, qint32 answer,
                   const QString& solution)
{
    // Eleven numbers of at most 11 characters, each with its comma, the two quotes and the
    // solution with every character escaped: room enough for an ASCII solution.
    const qsizetype start = out.size();
    out.resize(start + 11 * 12 + 2 + 2 * solution.size());
    // This pointer is valid only while out is not resized, so everything up to the final truncate
    // writes through it.
    char* p = out.data() + start;
    const auto number = [&p](qint32 value) {
        p = std::to_chars(p, p + 11, value).ptr;
        *p++ = ',';
    };
    number(problem);
    for (int c = 1; c <= kParamColumns; ++c)
        number(row[c]);
    number(answer);
    *p++ = '"';
    // Kept as an offset, not a pointer, so that the non-ASCII branch can cut back to just after
    // the opening quote.
    const qsizetype quoted = p - out.data();
    for (const QChar ch : solution) {
        const char16_t u = ch.unicode();
        if (u >= 0x80) {
            // A solution beyond ASCII goes through the general escape and encoder.
            QString escaped = solution;
            // The backslash must be doubled first; done after the carriage return, it would also
            // double the backslash of the inserted "\r" pair.
            escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
            escaped.replace(QLatin1Char('\r'), QLatin1String("\\r"));
            escaped.replace(QLatin1Char('"'), QLatin1String("\"\""));
            // Discards the ASCII prefix already copied, since escaped holds the whole solution
            // from its first character.
            out.truncate(quoted);
            out.append(escaped.toUtf8());
            out.append('"');
            return;
        }
        if (u == '\\') {
            *p++ = '\\';
            *p++ = '\\';
        } else if (u == '\r') {
            *p++ = '\\';
            *p++ = 'r';
        } else if (u == '"') {
            *p++ = '"';
            *p++ = '"';
        } else {
            *p++ = static_cast<char>(u);
        }
    }
    *p++ = '"';
    out.truncate(p - out.data());
}

// The dashes keep rows apart that would otherwise run together: 1, 12 gives "1-12" and 11, 2 gives
// "11-2".
QString baseName(int problem, const ParamRow& row)
{
    return QStringLiteral("p%1_%2").arg(problem).arg(joinParams(row, QLatin1Char('-')));
}

// The white fill covers the whole page, so it must come before the other parts.
void paintPage(QPainter& painter, const Rendering& r, FigureOnPage figure)
{
    painter.fillRect(QRect(QPoint(0, 0), kPageSize), Qt::white);
    paintPageHeader(painter, r);
    paintPageFigure(painter, r, figure);
    paintPageText(painter, r);
}

void setPageHeaderFont(QPainter& painter)
{
    painter.setPen(Qt::black);
    QFont header(QStringLiteral("Liberation Sans"));
    header.setPixelSize(16);
    header.setBold(true);
    painter.setFont(header);
}

void paintPageHeader(QPainter& painter, const Rendering& r)
{
    setPageHeaderFont(painter);
    // Caption and parameters go in through one two-argument call, so a percent sign followed by a
    // digit inside the caption is not taken for a placeholder.
    painter.drawText(QRect(10, 8, 980, 24), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Задача %1 (%2), параметры %3")
                         .arg(r.problem)
                         .arg(windowTraits(r.problem).caption.trimmed(),
                              joinParams(r.params, QLatin1Char(' '))));
}

// In Vectors mode the figure is drawn anew from problem and parameters and r.figure is ignored, so
// a Rendering made without a figure is enough. Otherwise a null image leaves size empty, and
// neither picture nor frame appears. Leaves the pen light gray when a frame is drawn.
void paintPageFigure(QPainter& painter, const Rendering& r, FigureOnPage figure)
{
    const QPoint figureAt(10, 40);
    QSize size;
    if (figure == FigureOnPage::Vectors) {
        size = figureView(r.problem).visible();
        paintFigure(painter, r.problem, r.params, QRectF(figureAt, size));
    } else if (!r.figure.isNull()) {
        size = r.figure.size();
        painter.drawImage(figureAt, r.figure);
    }
    if (size.isEmpty())
        return;
    painter.setPen(Qt::lightGray);
    painter.setBrush(Qt::NoBrush);
    // A one-pixel outline reaches one pixel past the rectangle's width and height. For a 200 by
    // 100 figure the shrunken 199 by 99 rectangle puts the frame on columns 10 to 209 and rows 40
    // to 139, the figure's own edge.
    painter.drawRect(QRect(figureAt, size).adjusted(0, 0, -1, -1));
}

namespace {

constexpr int kColumnX = 620;
// What remains right of kColumnX after a margin of 10; a page 1000 wide would give 370.
constexpr int kColumnWidth = kPageSize.width() - kColumnX - 10;

} // namespace

void paintPageStatement(QPainter& painter, const Rendering& r)
{
    const int columnX = kColumnX;
    const int columnWidth = kColumnWidth;
    QTextDocument statement;
    // The statement lines are RTF source, so they are joined and encoded to bytes before parsing.
    loadRtf(TextFileWriter::encode(r.statement.join(QStringLiteral("\r\n"))), statement);
    statement.setTextWidth(columnWidth);
    painter.save();
    painter.translate(columnX, 40);
    // The rectangle clips the text at 480 high, so a long statement ends at y = 520, above the
    // answer block at 530. Coordinates are relative to the translated origin, which restore
    // undoes.
    statement.drawContents(&painter, QRectF(0, 0, columnWidth, 480));
    painter.restore();
}

void paintPageText(QPainter& painter, const Rendering& r)
{
    const int columnX = kColumnX;
    const int columnWidth = kColumnWidth;
    paintPageStatement(painter, r);

    QFont body(QStringLiteral("Liberation Sans"));
    body.setPixelSize(15);
    painter.setFont(body);
    // Sets black again because the figure's frame may have left the pen light gray.
    painter.setPen(Qt::black);
    QString solution = r.solution;
    // Solution lines are separated by carriage returns, while drawText breaks at line feeds. The
    // change is made on a copy, leaving the Rendering intact.
    solution.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    painter.drawText(QRect(columnX, 530, columnWidth, 160), Qt::AlignLeft | Qt::AlignTop,
                     QStringLiteral("Ответ: %1\nРешение: %2").arg(r.answer).arg(solution));
}

// Shares figure and statement with paintPage but prints neither the answer, the solution nor the
// parameters, leaving a blank for the student to fill in.
void paintHandoutPage(QPainter& painter, const Rendering& r, const HandoutPlace& place,
                      FigureOnPage figure)
{
    painter.fillRect(QRect(QPoint(0, 0), kPageSize), Qt::white);
    setPageHeaderFont(painter);
    painter.drawText(QRect(10, 8, 480, 24), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Тест по механике. Вариант %1, задача %2 из %3")
                         .arg(place.variant)
                         .arg(place.slot)
                         .arg(kSlotCount));
    // Room to write by hand: the sheets of a class are handed back in a pile.
    QFont blanks(QStringLiteral("Liberation Sans"));
    blanks.setPixelSize(14);
    painter.setFont(blanks);
    // Starts at x = 500, clear of the title's box, which ends at 490.
    painter.drawText(QRect(500, 8, 490, 24), Qt::AlignRight | Qt::AlignVCenter,
                     QStringLiteral("Фамилия, имя ____________________  Группа ________"));
    paintPageFigure(painter, r, figure);
    paintPageStatement(painter, r);
    // Font and pen are set again after the figure, whose frame can leave a light gray pen that
    // would make the answer blank faint.
    painter.setFont(blanks);
    painter.setPen(Qt::black);
    painter.drawText(QRect(kColumnX, 560, kColumnWidth, 24), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Ответ: ____________"));
}

} // namespace mech::sheet
