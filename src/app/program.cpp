// SPDX-License-Identifier: GPL-3.0-or-later
#include "program.h"

#include "platform/services.h"
#include "platform/strtoint.h"
#include "problems/evaluation.h"
#include "problems/registry.h"
#include "problems/variant.h"
#include "state/cutrun.h"
#include "state/runwitness.h"
#include "state/testlog.h"

namespace mech {

void scoreCutRunAnswers(RunRecord& record, const CutRun& cut)
{
    record.resetScores();
    record.startTime = cut.log.startTime;
    // Each slot's problem is evaluated once, as its window's first paint would.
    PerSlot<std::unique_ptr<ProblemEvaluator>> evaluated;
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
        record.recordAnswer(k, *a, evaluated[k]->answer(), evaluated[k]->solution());
        record.slotAnswerText[k] = answer.text;
    }
}

void startNewRun(RunRecord& record, RandomSource& random)
{
    // The record, the variant and the log, in this order: the log's header carries the
    // variant number.
    record.resetScores();
    drawVariant(record, random);
    // The earlier run's log has been kept under a numbered name (startExam). Whatever fails
    // is told in one box; a log that cannot be made stops the start (startExam), lines the
    // disk refused are kept and written later.
    QStringList trouble;
    openTestLog(record, Services::current().timeOfDay());
    if (!record.log.isOpen())
        trouble << fileErrorMessage(testLogName(), record.log.errorString());
    if (const QString logTrouble = testLogTrouble(record.log); !logTrouble.isEmpty())
        trouble << logTrouble;
    if (!trouble.isEmpty())
        Services::current().error(nullptr, trouble.join(QStringLiteral("\n\n")));
}

// Both starts make the main window over the empty record, then fill the record: a new run's
// draw and log, or the cut run's draw, answers and log taken up again.
ExamProgram::ExamProgram(RandomSource& random, int minutes) : m_mainWindow(m_record)
{
    m_mainWindow.setWindowMaker([this](int p) { return makeWindow(p); });
    startNewRun(m_record, random);
    m_mainWindow.setAllowance(minutes);
}

ExamProgram::ExamProgram(RandomSource& random, const CutRun& cut, qint64 elapsedSeconds)
    : m_mainWindow(m_record)
{
    m_mainWindow.setWindowMaker([this](int p) { return makeWindow(p); });
    drawVariant(m_record, random, cut.info.drawProtocol);
    scoreCutRunAnswers(m_record, cut);
    m_mainWindow.setAllowance(cut.info.minutes);
    m_mainWindow.setTryout(cut.info.minutesFrom == QLatin1String("tryout"));
    Services& services = Services::current();
    const qint64 allowed = qint64(cut.info.minutes) * 60;
    if (!cut.info.finished() && elapsedSeconds < allowed) {
        if (!continueTestLog(m_record, services.timeOfDay()))
            services.error(nullptr, fileErrorMessage(testLogName(), m_record.log.errorString()));
        m_mainWindow.setElapsedSeconds(qint32(qMax<qint64>(0, elapsedSeconds)));
        m_mainWindow.restoreAnswers();
        return;
    }
    // A finished run, or one whose time ran out while it was down, takes no more answers. Its
    // log is closed when the student closes the review, so a start cut short before that
    // shows the review again rather than a new variant.
    m_closedCutRun = true;
    const QString closingTime =
        cut.info.finished() && !cut.info.finishTime.isEmpty()
            ? cut.info.finishTime
            : services.timeOfDayText(cut.info.deadline().toLocalTime().time());
    m_mainWindow.setClosedRunCloser([this, closingTime] {
        Services& services = Services::current();
        if (!closeCutTestLog(m_record, closingTime))
            services.error(&m_mainWindow,
                           fileErrorMessage(testLogName(), m_record.log.errorString()));
        m_record.log.close();
        if (m_witness) {
            m_witness->markClosed();
            m_witness->end(m_record.totalPoints());
        }
    });
    m_mainWindow.restoreAnswers();
    m_mainWindow.showClosedRun();
}

void ExamProgram::setWitness(std::unique_ptr<RunWitness> witness)
{
    m_witness = std::move(witness);
    m_record.witness = m_witness.get();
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
