// SPDX-License-Identifier: GPL-3.0-or-later
#include "program.h"

#include "problems/registry.h"

namespace mech {

ExamProgram::ExamProgram(RandomSource& random) : m_mainWindow(m_record, random)
{
    m_mainWindow.setWindowMaker([this](int p) { return makeWindow(p); });
}

ExamProgram::~ExamProgram() = default;

ProblemWindow* ExamProgram::makeWindow(int p)
{
    if (!isProblem(p))
        return nullptr;
    std::unique_ptr<ProblemWindow>& window = m_windows[p];
    if (!window)
        window = makeProblemWindow(p, m_record);
    return window.get();
}

} // namespace mech
