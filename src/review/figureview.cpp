#include "figureview.h"

#include "platform/qtcanvas.h"
#include "problems/problem.h"

#include <QPainter>

#include <array>

namespace mech::review {

FigureView figureView(int problem)
{
    // Window size minus the panel margins (dw, dh), and the paint box's origin in the panel.
    struct Entry
    {
        int width, height, x, y;
        bool bold;
    };
    static constexpr std::array<Entry, 11> table{{
        {550, 560, 10, 5, false}, // unused
        {550, 560, 64, 80, false},
        {550, 560, 24, 16, false},
        {550, 560, 10, 5, false},
        {400, 550, 10, 5, false},
        {450, 560, 10, 5, true}, // problem 5's whole window is bold 17 px
        {550, 560, 10, 5, false},
        {585, 550, 10, 5, false},
        {550, 560, 10, 5, false},
        {530, 550, 10, 5, false},
        {480, 560, 10, 5, false},
    }};
    const Entry& e = table[(problem >= 1 && problem <= 10) ? problem : 0];
    FigureView view;
    view.panel = QSize(e.width, e.height);
    view.paintBoxOrigin = QPoint(e.x, e.y);
    // The window's font in points: 13 px is 8 pt and the bold 17 px 10 pt at 120 dpi; the
    // window text is black.
    view.baseFont.face = QStringLiteral("MS Sans Serif");
    view.baseFont.size = e.bold ? 10 : 8;
    view.baseFont.bold = e.bold;
    view.baseFont.color = Qt::black;
    return view;
}

QString problemTitle(int problem)
{
    static const char16_t* const titles[] = {
        u"",
        u"Пространственная статика",
        u"Момент силы",
        u"Уравнение 3-х угловых скоростей",
        u"Сложное движение точки",
        u"Кинематика плоского движения",
        u"Ферма",
        u"Уравнение Лагранжа 2-го рода",
        u"Ферма",
        u"Плоское движение",
        u"Кинетическая энергия",
    };
    return QString::fromUtf16(titles[(problem >= 1 && problem <= 10) ? problem : 0]);
}

QImage renderFigure(int problem, const ParamRow& row)
{
    const FigureView view = figureView(problem);
    QImage image(view.visible(), QImage::Format_RGB32);
    image.fill(Qt::white);
    ParamRow params = row;
    std::unique_ptr<Problem> content = makeProblem(problem, params);
    if (!content)
        return image;
    // What the paint box does at the start of its first paint: the window's font, a white
    // brush, the default pen.
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    QtCanvas canvas(painter, view.panel.width(), view.panel.height());
    canvas.font = view.baseFont;
    canvas.brush = Qt::white;
    content->paint(canvas);
    return image;
}

} // namespace mech::review
