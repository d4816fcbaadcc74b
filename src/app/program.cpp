// SPDX-License-Identifier: GPL-3.0-or-later
#include "program.h"

#include "platform/services.h"
#include "platform/strtoint.h"
#include "problems/evaluation.h"
#include "problems/registry.h"
#include "problems/variant.h"
#include "state/cutrun.h"
#include "state/testlog.h"

namespace mech {

void scoreCutRunAnswers(RunRecord& record, const CutRun& cut)
{
    record.resetScores();
    record.startTime = cut.log.startTime;
    // Each slot's problem is evaluated once, as its window's first paint would.
    std::array<std::unique_ptr<ProblemEvaluator>, 6> evaluated;
    for (const CutRunLog::Answer& answer : cut.log.answers) {
        record.answerSerial = quint8(answer.serial);
        const int k = answer.slot;
        const int p = record.slotProblem[k];
        const std::optional<qint32> a = textToInt(answer.text);
        if (!a || !isProblem(p))
            continue;
        if (!evaluated[k]) {
            evaluated[k] = std::make_unique<ProblemEvaluator>(p);
            evaluated[k]->evaluate(record.variantParams[p]);
        }
        record.recordAnswer(k, p, *a, evaluated[k]->answer(), evaluated[k]->solution());
        record.slotAnswerText[k] = answer.text;
    }
}

ExamProgram::ExamProgram(RandomSource& random, int minutes) : m_mainWindow(m_record, random)
{
    m_mainWindow.setAllowance(minutes);
    m_mainWindow.setWindowMaker([this](int p) { return makeWindow(p); });
}

ExamProgram::ExamProgram(RandomSource& random, const CutRun& cut, const QDateTime& now)
    : m_mainWindow(m_record, MainWindow::Prepared{})
{
    m_mainWindow.setWindowMaker([this](int p) { return makeWindow(p); });
    drawVariant(m_record, random);
    scoreCutRunAnswers(m_record, cut);
    m_mainWindow.setAllowance(cut.info.minutes);
    Services& services = Services::current();
    if (cut.timeLeft(now)) {
        if (!continueTestLog(m_record, services.timeOfDay()))
            services.error(nullptr, fileErrorMessage(testLogName(), m_record.log.errorString()));
        m_mainWindow.setElapsedSeconds(qint32(qMax<qint64>(0, cut.info.started.secsTo(now))));
        m_mainWindow.restoreAnswers();
        return;
    }
    m_closedCutRun = true;
    if (!closeCutTestLog(m_record,
                         services.timeOfDayText(cut.info.deadline().toLocalTime().time())))
        services.error(nullptr, fileErrorMessage(testLogName(), m_record.log.errorString()));
    m_record.log.close();
    m_mainWindow.restoreAnswers();
    m_mainWindow.showClosedRun();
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
