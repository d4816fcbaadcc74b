// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "problems/evaluation.h"
#include "state/params.h"

#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>

class QPainter;

namespace mech::sheet {

// An empty text if the row is within the ranges of the problem, else what is wrong.
QString checkParams(int problem, const ParamRow& row);
// "1,1,1,1,1,1,1,1,1" -> a row; an empty optional for anything but nine whole numbers.
std::optional<ParamRow> parseParams(const QString& text);

// One problem with one row as its window's first paint shows it.
struct Rendering
{
    int problem = 0;
    ParamRow params{};
    qint32 answer = 0;
    QString solution;
    QStringList statement;
    QImage figure; // the visible part of the paint box; null unless asked for
};
Rendering render(int problem, const ParamRow& row, bool withFigure);

// Answer-key line in UTF-8, appended to out without its line end: problem, the nine indices,
// the answer, the solution in double quotes with a backslash written "\\", CR written "\r" and
// a double quote doubled.
void appendKeyLine(QByteArray& out, int problem, const ParamRow& row, qint32 answer,
                   const QString& solution);
// Computes the answer and solution of many rows fast (no figure, no statement).
class AnswerCalculator
{
public:
    explicit AnswerCalculator(int problem);
    // Builds the problem's configuration over the row and its answer, without drawing.
    void compute(const ParamRow& row, qint32& answer, QString& solution);
    // compute(), then the row's key line with its line end appended to out.
    void appendKeyLine(const ParamRow& row, QByteArray& out);

private:
    int m_problem;
    ProblemEvaluator m_evaluator;
    QString m_solution;
};

// "p6_1-1-1-20-1-1-1-1-1": names a rendering's files.
QString baseName(int problem, const ParamRow& row);

// A page of the sheet in a 1000 x 700 logical area: header, figure, statement, answer. The page
// is composed of its parts (paintPageHeader, paintPageFigure, paintPageText), so other pages
// can be put together from them.
inline constexpr QSize kPageSize{1000, 700};
// How the figure goes onto the page: the rendered image (a PNG page), or painted again as
// vectors and text through the same figure code (a PDF page, sharp at any print size).
enum class FigureOnPage
{
    Image,
    Vectors,
};
void paintPage(QPainter& painter, const Rendering& r, FigureOnPage figure = FigureOnPage::Image);
// The pages' header line: black, bold 16-pixel Liberation Sans.
void setPageHeaderFont(QPainter& painter);
void paintPageHeader(QPainter& painter, const Rendering& r);
void paintPageFigure(QPainter& painter, const Rendering& r, FigureOnPage figure);
void paintPageText(QPainter& painter, const Rendering& r);
// The statement alone, in the text column, as the window's view shows it.
void paintPageStatement(QPainter& painter, const Rendering& r);

// A variant's handout page for the class: a header naming the variant and the problem's place
// in it, with lines for the student's name and group, then the figure and the statement; no
// answer, no parameter indices.
struct HandoutPlace
{
    int variant = 0; // the number the exam shows for the variant
    int slot = 0;    // 1..5
};
void paintHandoutPage(QPainter& painter, const Rendering& r, const HandoutPlace& place,
                      FigureOnPage figure);

} // namespace mech::sheet
