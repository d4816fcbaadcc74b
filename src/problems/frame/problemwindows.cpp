/*
 * Ties each window class to one problem number, which picks both its window traits and its row of
 * variant parameters.
 */
#include "problemwindows.h"

#include "problems/problem.h"
#include "state/teststate.h"

namespace mech {

namespace {

std::unique_ptr<Problem> problemOf(int p)
{
    // The number indexes the table directly, with no shift to zero: windows 1 to 10 read rows 1 to
    // 10.
    return makeProblem(p, TestState.VariantParams[p]);
}

} // namespace

// Both numbers must agree: submitAnswer scores against the problem's expected answer but files the
// result under the traits' slot and problem number.
Tprobl1::Tprobl1(QWidget* parent) : ProblemWindow(windowTraits(1), problemOf(1), parent) {}
Tprobl2::Tprobl2(QWidget* parent) : ProblemWindow(windowTraits(2), problemOf(2), parent) {}
Tprobl3::Tprobl3(QWidget* parent) : ProblemWindow(windowTraits(3), problemOf(3), parent) {}
Tprobl4::Tprobl4(QWidget* parent) : ProblemWindow(windowTraits(4), problemOf(4), parent) {}
Tprobl5::Tprobl5(QWidget* parent) : ProblemWindow(windowTraits(5), problemOf(5), parent) {}
Tprobl6::Tprobl6(QWidget* parent) : ProblemWindow(windowTraits(6), problemOf(6), parent) {}
Tprobl7::Tprobl7(QWidget* parent) : ProblemWindow(windowTraits(7), problemOf(7), parent) {}
Tpr8::Tpr8(QWidget* parent) : ProblemWindow(windowTraits(8), problemOf(8), parent) {}
Tprobl9::Tprobl9(QWidget* parent) : ProblemWindow(windowTraits(9), problemOf(9), parent) {}
Tpr10::Tpr10(QWidget* parent) : ProblemWindow(windowTraits(10), problemOf(10), parent) {}

} // namespace mech
