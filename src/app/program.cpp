#include "program.h"

namespace mech {

ExamProgram::ExamProgram(RandomSource& random) : form1(random)
{
    form1.setWindowMaker([this](int p) { return makeWindow(p); });
}

ExamProgram::~ExamProgram() = default;

ProblemWindow* ExamProgram::makeWindow(int p)
{
    std::unique_ptr<ProblemWindow>& window = m_windows[p];
    if (window)
        return window.get();
    switch (p) {
    case 1:
        window = std::make_unique<Tprobl1>();
        break;
    case 2:
        window = std::make_unique<Tprobl2>();
        break;
    case 3:
        window = std::make_unique<Tprobl3>();
        break;
    case 4:
        window = std::make_unique<Tprobl4>();
        break;
    case 5:
        window = std::make_unique<Tprobl5>();
        break;
    case 6:
        window = std::make_unique<Tprobl6>();
        break;
    case 7:
        window = std::make_unique<Tprobl7>();
        break;
    case 8:
        window = std::make_unique<Tpr8>();
        break;
    case 9:
        window = std::make_unique<Tprobl9>();
        break;
    case 10:
        window = std::make_unique<Tpr10>();
        break;
    default:
        return nullptr;
    }
    return window.get();
}

} // namespace mech
