// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "fakejournal.h"
#include "platform/services.h"
#include "problems/problem.h"

#include <QDateTime>
#include <QList>
#include <QStringList>

namespace mech {

// Records every box and sound and answers questions from a script (Closed once it runs out).
class FakeServices : public Services
{
public:
    QList<Reply> replies;
    QStringList questions;
    QStringList errors;
    QStringList infos;
    int beeps = 0;
    int alerts = 0;
    QString time = QStringLiteral("10:00:00");
    QString selection; // what a middle click pastes
    QDateTime clock;   // the date and time now(); the real ones while invalid
    // The monotonic clock: when not set, it runs with clock (the real one while that is
    // invalid).
    std::optional<quint64> monotonic;
    // The run's witness goes to a journal in memory, stamped by these clocks; a test that
    // wants the system's journal installs it back (Journal::install(nullptr)).
    FakeJournal journal;

    FakeServices() { Services::install(this); }
    ~FakeServices() override { Services::install(nullptr); }

    Reply askYesNo(QWidget*, const QString& text) override
    {
        questions << text;
        return replies.isEmpty() ? Reply::Closed : replies.takeFirst();
    }
    void information(QWidget*, const QString& title, const QString& text) override
    {
        infos << title + QLatin1Char('|') + text;
    }
    void error(QWidget*, const QString& text) override { errors << text; }
    void beep() override { ++beeps; }
    void alert() override { ++alerts; }
    QString timeOfDay() override { return time; }
    QString timeOfDayText(QTime t) override { return t.toString(QStringLiteral("HH:mm:ss")); }
    QDateTime now() override { return clock.isValid() ? clock : QDateTime::currentDateTime(); }
    quint64 monotonicUsec() override
    {
        if (monotonic)
            return *monotonic;
        return clock.isValid() ? quint64(clock.toMSecsSinceEpoch()) * 1000u
                               : Services::monotonicUsec();
    }
    // Sets the clock and the time of day the log writes alike.
    void setClock(const QDateTime& at)
    {
        clock = at;
        time = timeOfDayText(at.time());
    }
    QString selectionText() override { return selection; }
};

// What a fake problem did, kept outside it because the window owns the problem.
struct FakeProblemLog
{
    int paints = 0;
};

// A problem with a fixed answer, statement and solution; each paint draws one line.
class FakeProblem : public Problem
{
public:
    FakeProblem(FakeProblemLog* log, qint32 answer, QString solution)
        : m_log(log), m_answer(answer), m_solution(std::move(solution))
    {
    }
    void draw(Canvas& canvas) const override
    {
        if (m_log)
            ++m_log->paints;
        canvas.moveTo(0, 0);
        canvas.lineTo(10, 10);
    }
    qint32 expectedAnswer() const override { return m_answer; }
    QStringList statementLines() const override
    {
        return {QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil MS Sans Serif;}}"),
                QStringLiteral("\\fs20 Найти силу. \\par"), QStringLiteral("}")};
    }
    QString solutionText() const override { return m_solution; }
    WorkedSolution workedSolution() const override
    {
        WorkedSolution w(QStringLiteral("Проверка."));
        w.answer(QStringLiteral("x"), m_answer);
        return w;
    }

private:
    FakeProblemLog* m_log;
    qint32 m_answer;
    QString m_solution;
};

} // namespace mech
