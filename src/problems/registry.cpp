// SPDX-License-Identifier: GPL-3.0-or-later
#include "problems/registry.h"

#include "problems/dynamics/pr10a.h"
#include "problems/dynamics/pr7.h"
#include "problems/kinematics/pr3.h"
#include "problems/kinematics/pr4.h"
#include "problems/kinematics/pr5.h"
#include "problems/kinematics/pr9.h"
#include "problems/statics/pr1.h"
#include "problems/statics/pr2.h"
#include "problems/statics/pr6.h"
#include "problems/statics/pr8a.h"

#include <algorithm>
#include <vector>

namespace mech {

namespace {

// One row per problem, in problem order (test_problems checks every row is filled in). A row's
// window names only what differs from the defaults of WindowTraits; ranges and columns are given in
// full.
std::vector<ProblemEntry> makeRegistry()
{
    using enum ButtonLayout;
    using enum HideExtra;
    // clang-format off
    return {
        {},
        {.window = {.problem = 1, .slot = 1, .caption = QStringLiteral("Пространственная статика"),
             .paintBoxOrigin = {64, 80}, .editTop = 136, .okTop = 40, .statusTop = 120,
             .correctAbove = 40, // room for the two lines of the review's solution
             .statusBold = true, .showsTooltips = true,
             .panelTooltip = QStringLiteral("Смотри внимательно рисунок!"),
             .reviewPrefix = QStringLiteral("Правильный ответ ")},
         .ranges = {0, 7, 2, 2, 2, 2, 2, 2, 2, 2},
         .columns = {1, 2, 3, 4, 5, 6, 7},
         .make = makePr1,
         .narrow = narrowPr1},
        {.window = {.problem = 2, .slot = 1, .caption = QStringLiteral("Момент силы"),
             .paintBoxOrigin = {24, 16}, .editTop = 152, .okTop = 112, .statusTop = 56,
             .showsTooltips = true},
         .ranges = {0, 2, 2, 2, 4, 5, 2, 2, 2, 2},
         .columns = {1, 2, 3, 4, 5, 6, 7},
         .make = makePr2,
         .narrow = narrowPr2},
        {.window = {.problem = 3, .slot = 2, .caption = QStringLiteral(" Уравнение 3-х угловых скоростей "),
             .editTop = 72, .okTop = 40, .statusTop = 168, .statementTopShift = 50,
             .showsTooltips = true},
         .ranges = {0, 5, 5, 5, 5, 5, 2, 2, 2, 2},
         .columns = {1, 2, 3, 4, 5, 6, 7},
         .make = makePr3,
         .narrow = narrowPr3},
        {.window = {.problem = 4, .slot = 2, .caption = QStringLiteral("Сложное движение точки"),
             .dh = 50, .dw = 400, .layout = Row, .editTop = 144, .editWidth = 40, .okWidth = 40,
             .statusTop = 112, .statementRightMargin = 20},
         .ranges = {0, 5, 5, 3, 4, 3, 5, 2, 2, 2},
         .columns = {1, 2, 3, 4},
         .make = makePr4,
         .narrow = narrowPr4},
        {.window = {.problem = 5, .slot = 3, .caption = QStringLiteral("Кинематика плоского движения"),
             .dw = 350, .editTop = 128, .editHeight = 28, .okTop = 88, .statusTop = 192,
             .fontPixels = 17, .fontBold = true, .hideExtra = ClearStatus},
         .ranges = {0, 2, 2, 2, 10, 3, 7, 2, 2, 2},
         .columns = {1, 2, 4, 5, 6, 7, 8},
         .make = makePr5,
         .narrow = narrowPr5},
        {.window = {.problem = 6, .slot = 5, .caption = QStringLiteral("Ферма"),
             .layout = Row, .editTop = 152, .editWidth = 40, .okWidth = 40, .statusTop = 80,
             .showsTooltips = true,
             .panelTooltip = QStringLiteral("Не забывайте про знак усилия!"),
             .windowTooltip = QStringLiteral("Используйте метод Риттера!"),
             .attemptsSuffix = QStringLiteral("/ "), .hideExtra = MayCorrect},
         .ranges = {0, 2, 2, 5, 20, 2, 2, 2, 2, 2},
         .columns = {1, 2, 3, 4, 5, 6},
         .make = makePr6,
         .narrow = narrowPr6},
        {.window = {.problem = 7, .slot = 4, .caption = QStringLiteral("Уравнение Лагранжа 2-го рода    "),
             .height = 590, .dw = 215, .layout = Stacked, .editTop = 115, .okTop = 45,
             .statusTop = 80},
         .ranges = {0, 8, 8, 8, 8, 8, 8, 2, 3, 2},
         .columns = {1, 2, 3, 4, 5, 6, 7, 8},
         .make = makePr7,
         .narrow = narrowPr7},
        {.window = {.problem = 8, .slot = 5, .caption = QStringLiteral("Ферма"),
             .editTop = 184, .okTop = 112, .statusTop = 232, .hideExtra = ClearStatus},
         .ranges = {0, 4, 4, 5, 5, 3, 5, 2, 2, 2},
         .columns = {1, 2, 4, 5},
         .make = makePr8,
         .narrow = narrowPr8},
        {.window = {.problem = 9, .slot = 3, .caption = QStringLiteral("Плоское движение"),
             .dh = 50, .dw = 270, .layout = Row, .editTop = 160, .editWidth = 40, .okWidth = 40,
             .statusTop = 72, .statementRightMargin = 20, .showsTooltips = true,
             .initialAnswer = QStringLiteral(" ")},
         .ranges = {0, 5, 3, 3, 3, 3, 2, 5, 2, 2},
         .columns = {1, 2, 3, 4, 5, 6, 7},
         .make = makePr9,
         .narrow = narrowPr9},
        {.window = {.problem = 10, .slot = 4, .caption = QStringLiteral("Кинетическая энергия"),
             .dw = 320, .layout = Row, .editTop = 110, .editWidth = 41, .okWidth = 41,
             .nextWidth = 73, .statusTop = 64, .correctAbove = 30, .statementTopShift = 70,
             .hideExtra = ClearStatus},
         .ranges = {0, 4, 3, 3, 8, 3, 2, 5, 2, 2},
         .columns = {1, 2, 3, 4, 5, 6, 7, 9},
         .make = makePr10,
         .narrow = narrowPr10},
    };
    // clang-format on
}

// Built once; only a test adds rows to it (addProblemForTest), the programs never change it.
std::vector<ProblemEntry>& registry()
{
    // A function-local static is built on the first call, so code that runs during another file's
    // static initialisation still finds a filled registry. The reference handed out is mutable,
    // and the two test functions below change the vector through it.
    static std::vector<ProblemEntry> entries = makeRegistry();
    return entries;
}

// The rows makeRegistry gives: those a test added come after them.
int builtInCount()
{
    // Calls makeRegistry a second time instead of measuring registry(), so the count stays the
    // same however many rows a test has added before the first call. The 1 taken off is the empty
    // entry 0: 11 entries give 10 problems.
    static const int count = int(makeRegistry().size()) - 1;
    return count;
}

} // namespace

int problemCount()
{
    // Entry 0 is a blank placeholder that lets a problem's number serve directly as its index, so
    // it is not counted.
    return int(registry().size()) - 1;
}

const ProblemEntry& problemEntry(int p)
{
    // The check also turns away 0 and negative numbers, so the blank entry 0 is never returned and
    // the index stays inside the vector.
    return registry()[isProblem(p) ? p : 8];
}

int addProblemForTest(ProblemEntry entry)
{
    // The size is read before the push, when it equals the index the new row will get: with 11
    // entries stored, the row becomes problem 11. Swapping these two lines would number it one too
    // high.
    entry.window.problem = int(registry().size());
    // Growing the vector may move its rows, so a reference obtained earlier from problemEntry or
    // windowTraits must not be used after this call.
    registry().push_back(std::move(entry));
    return problemCount();
}

void removeAddedProblems()
{
    // Keeps the blank entry 0 and the built-in rows, hence the 1 added. When no row was added the
    // size is already right and nothing changes.
    registry().resize(builtInCount() + 1);
}

const WindowTraits& windowTraits(int p)
{
    // Inherits the fallback of problemEntry: an unknown number gets the traits of problem 8.
    return problemEntry(p).window;
}

Font paintBoxFont(const WindowTraits& traits, const QColor& windowText)
{
    // The window's font in points: 13 px is 8 pt and the bold 17 px is 10 pt at 120 dpi.
    Font font;
    font.face = QStringLiteral("MS Sans Serif");
    font.size = traits.fontBold ? 10 : 8;
    font.bold = traits.fontBold;
    font.color = windowText;
    return font;
}

std::unique_ptr<Problem> makeProblem(int p, const ParamRow& params)
{
    // The number is checked here first because problemEntry would otherwise quietly supply problem
    // 8. The row's make pointer is null by default and is called unchecked, so an added row must
    // set it before its problem is made.
    return isProblem(p) ? problemEntry(p).make(params) : nullptr;
}

int slotOfProblem(int p)
{
    return isProblem(p) ? problemEntry(p).window.slot : 0;
}

QList<int> slotAlternatives(int k)
{
    // No row has a drawnSince above the newest protocol, so passing that protocol leaves the slot
    // as the only filter.
    return slotAlternatives(k, newestDrawProtocol());
}

QList<int> slotAlternatives(int k, int drawProtocol)
{
    QList<int> alternatives;
    for (int p = 1; p <= problemCount(); ++p) {
        const ProblemEntry& entry = problemEntry(p);
        if (entry.window.slot == k && entry.drawnSince <= drawProtocol)
            alternatives.append(p);
    }
    return alternatives;
}

int newestDrawProtocol()
{
    // Starting from kDrawProtocol keeps the result from falling below it, since a row's drawnSince
    // is 1 unless set.
    int newest = kDrawProtocol;
    for (int p = 1; p <= problemCount(); ++p)
        newest = std::max(newest, problemEntry(p).drawnSince);
    return newest;
}

QList<int> readColumns(int p)
{
    // The empty list for an unknown number matters to both functions below: combinationCount then
    // returns 1, the empty product, while forEachCombination makes no call.
    return isProblem(p) ? problemEntry(p).columns : QList<int>();
}

quint64 combinationCount(int p)
{
    // For problem 9 the columns read are 1 to 7, giving 5*3*3*3*3*2*5 = 4050. Ranges of columns
    // that are not read do not enter the product.
    quint64 count = 1;
    for (int c : readColumns(p))
        count *= problemEntry(p).ranges[c];
    return count;
}

void forEachCombination(int p, const std::function<void(const ParamRow&)>& f)
{
    const QList<int> columns = readColumns(p);
    if (columns.isEmpty())
        return;
    // This refers into the registry itself for the whole walk, so f must not add or remove
    // problems.
    const std::array<quint8, kParamColumns + 1>& ranges = problemEntry(p).ranges;
    // The carry below resets a column to 1, so the columns read must also start at 1 for the walk
    // to cover every combination.
    ParamRow row = firstParams();
    // An odometer over the read columns, the last one turning fastest.
    while (true) {
        // Called before the row is advanced, so the starting row is visited too. As the same row
        // is then changed in place, f must copy it to keep it.
        f(row);
        int i = static_cast<int>(columns.size()) - 1;
        // Looks from the last column read towards the first for one that can still grow, resetting
        // the full ones on its way. In problem 4, columns 1 to 4 at 1,1,1,4 become 1,1,2,1,
        // because column 4 has reached its range of 4.
        while (i >= 0) {
            const int c = columns[i];
            if (row[c] < ranges[c]) {
                ++row[c];
                break;
            }
            row[c] = 1;
            --i;
        }
        // The index drops below 0 only when every column was full and has been reset, meaning the
        // last combination has been passed to f. For problem 4 that is after 5*5*3*4 = 300 calls.
        if (i < 0)
            return;
    }
}

} // namespace mech
