// SPDX-License-Identifier: GPL-3.0-or-later
// Paint benchmark: one full paint of each problem window (configuration, figure on an image,
// statement file written, read back and loaded into the view), against a baseline that draws
// the same primitives straight with QPainter.
#include "platform/fonts.h"
#include "platform/paintbox.h"
#include "platform/qtcanvas.h"
#include "platform/recordingcanvas.h"
#include "problems/frame/problemwindow.h"
#include "problems/problem.h"
#include "problems/registry.h"
#include "spread.h"
#include "state/runrecord.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

using namespace mech;
using mech::bench::Spread;
using mech::bench::spreadOf;
using Clock = std::chrono::steady_clock;

namespace {

double micros(const std::function<void()>& work)
{
    const auto t0 = Clock::now();
    work();
    return std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
}

// The recorded primitives drawn straight with QPainter, setting pen, brush and font as a
// hand-written paint routine would.
void replay(QPainter& painter, const QList<DrawCall>& calls)
{
    // A hand-written paint routine makes a font when the font changes, not for every label.
    std::optional<Font> current;
    for (const DrawCall& call : calls) {
        QPen pen(call.pen.color, call.pen.width);
        if (call.pen.style == PenStyle::Dotted && call.pen.width <= 1)
            pen.setStyle(Qt::DotLine);
        painter.setPen(pen);
        painter.setBrush(call.brush);
        const auto& p = call.points;
        switch (call.kind) {
        case DrawCall::Kind::Line:
            painter.drawLine(p[0], p[1]);
            break;
        case DrawCall::Kind::Ellipse:
            painter.drawEllipse(QRect(p[0], p[1]));
            break;
        case DrawCall::Kind::Rectangle:
            painter.drawRect(QRect(p[0], p[1]));
            break;
        case DrawCall::Kind::Polygon:
            painter.drawPolygon(QPolygon(p));
            break;
        case DrawCall::Kind::Arc:
            painter.drawArc(QRect(p[0], p[1]), 0, 90 * 16);
            break;
        case DrawCall::Kind::Text:
            if (current != call.font) {
                painter.setFont(
                    qtFont(call.font.face, call.font.size, call.font.bold, call.font.italic));
                current = call.font;
            }
            painter.setPen(call.font.color);
            painter.drawText(p[0] + QPoint(0, 12), call.text);
            break;
        }
    }
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 300;

    // The windows write their statement files into the working folder.
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    RunRecord record;
    record.variantParams.assign(std::size_t(problemCount()) + 1, firstParams());

    std::printf("%-9s %6s %9s %10s %13s %12s %7s %13s\n", "window", "prims", "paint_us",
                "figure_us", "statement_us", "qpainter_us", "ratio", "ratio_q1-q3");
    bool allMet = true;
    for (int p = 1; p <= problemCount(); ++p) {
        std::unique_ptr<ProblemWindow> window = makeProblemWindow(p, record);
        // Shown, as a student has it: the statement view then lays out every new statement.
        window->show();
        QCoreApplication::processEvents();
        PaintBox& box = *window->findChild<PaintBox*>(QStringLiteral("figureBox"));
        QImage image(box.size(), QImage::Format_RGB32);

        std::unique_ptr<Problem> problem = makeProblem(p, record.variantParams[p]);
        RecordingCanvas recorder(box.width(), box.height());
        recorder.font = box.baseFont();
        problem->draw(recorder);
        const QList<DrawCall> calls = recorder.calls();
        // After the paint: some problems build their statement in it.
        const QStringList statement = problem->statementLines();
        const int slot = window->traits().slot;

        const auto paint = [&] {
            image.fill(Qt::white);
            QPainter painter(&image);
            box.paintOn(painter);
        };
        const auto figure = [&] {
            image.fill(Qt::white);
            QPainter painter(&image);
            QtCanvas canvas(painter, box.width(), box.height());
            canvas.font = box.baseFont();
            problem->draw(canvas);
        };
        const auto statementStep = [&] { window->showStatement(slot, statement); };
        const auto baseline = [&] {
            image.fill(Qt::white);
            QPainter painter(&image);
            replay(painter, calls);
        };
        for (int i = 0; i < 20; ++i) {
            paint();
            figure();
            statementStep();
            baseline();
        }
        // The four measures take turns, so that a slower moment of the machine falls on all
        // of them alike; the ratio is taken run by run, paint against the baseline next to it.
        std::vector<double> paints, figures, statements, baselines, ratios;
        for (int i = 0; i < runs; ++i) {
            const double tPaint = micros(paint);
            const double tBase = micros(baseline);
            figures.push_back(micros(figure));
            statements.push_back(micros(statementStep));
            paints.push_back(tPaint);
            baselines.push_back(tBase);
            ratios.push_back(tPaint / tBase);
        }
        const Spread ratio = spreadOf(ratios);
        const double paintMedian = spreadOf(paints).median;
        allMet = allMet && paintMedian <= 2000 && ratio.median <= 3.0;
        std::printf("%-9s %6lld %9.1f %10.1f %13.1f %12.1f %7.2f %6.2f-%-6.2f\n",
                    qPrintable(QStringLiteral("problem%1").arg(p)),
                    static_cast<long long>(calls.size()), paintMedian, spreadOf(figures).median,
                    spreadOf(statements).median, spreadOf(baselines).median, ratio.median,
                    ratio.low, ratio.high);
    }
    std::printf("targets (median paint <= 2000 us and median paint / QPainter <= 3): %s\n",
                allMet ? "met" : "MISSED");
    return 0;
}
