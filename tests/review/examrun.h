// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Run folders made by the exam itself: the main window and the problem windows over a
// seeded variant, slots opened through the main window, answers typed into the answer field and
// accepted with "Ok", the main window closed (or not, as a killed run is not). A recorded run
// starts as the program starts one: its record written beside the log, an earlier log kept, a
// cut run in the folder continued.
#include "fakeservices.h"

#include "app/program.h"
#include "app/startup.h"
#include "platform/runlock.h"
#include "problems/problem.h"
#include "problems/registry.h"
#include "problems/variant.h"
#include "state/runrecord.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <array>

namespace mech::examrun {

// A file's bytes; empty when it cannot be read.
inline QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes the file whole; false when it could not.
inline bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

// Per slot the answers in order: "R" the right answer, "W" a wrong one (right + 1), anything
// else typed as it stands. A slot with no answers is opened when listed in opened.
struct Script
{
    quint32 seed = 1;
    PerSlot<QStringList> answers{};
    PerSlot<bool> opened{};
    bool close = true;
    QString time = QStringLiteral("10:00:00");
    bool recorded = false;
    QDate date = QDate(2025, 3, 14); // a recorded run's day
};

// What the exam itself held at the end of the run.
struct Outcome
{
    PerSlot<int> problem{};
    PerSlot<qint32> attempts{};
    PerSlot<qint32> points{};
    qint32 total = 0;
    int variant = 0;
    std::vector<ParamRow> params; // the rows the variant drew, by problem number
};

inline ProblemWindow* windowOf(int p)
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* window = qobject_cast<ProblemWindow*>(widget);
        if (window && window->traits().problem == p)
            return window;
    }
    return nullptr;
}

inline qint32 expectedOf(const RunRecord& record, int p)
{
    return makeProblem(p, record.variantParams[p])->expectedAnswer();
}

// Runs the exam in folder (made if missing) as the script says.
inline Outcome runExam(const QString& folder, const Script& script)
{
    QDir().mkpath(folder);
    const QString oldDir = QDir::currentPath();
    QDir::setCurrent(folder);
    Outcome outcome;
    {
        FakeServices services;
        services.time = script.time;
        services.replies = {Reply::Yes};
        SeededRandom random(script.seed);
        std::unique_ptr<RunLock> lock;
        std::unique_ptr<ExamProgram> started;
        if (script.recorded) {
            services.setClock(
                QDateTime(script.date, QTime::fromString(script.time, QStringLiteral("HH:mm:ss"))));
            lock = std::make_unique<RunLock>();
            started = startExam(*lock, {script.seed});
            if (!started)
                qFatal("the exam did not start: %s", qPrintable(services.errors.join(u' ')));
        } else {
            started = std::make_unique<ExamProgram>(random);
            // A run without a record is one of an exam that wrote none, and such an exam drew
            // with the first protocol, as the review takes it. The log's header holds only the
            // variant number, the draw's first, which every protocol shares.
            SeededRandom first(script.seed);
            drawVariant(started->record(), first, 1);
        }
        ExamProgram& program = *started;
        MainWindow& form = program.mainWindow();
        form.findChild<QTimer*>(QStringLiteral("ticker"))->stop();
        for (int k = 1; k <= kSlotCount; ++k) {
            if (!script.opened[k] && script.answers[k].isEmpty())
                continue;
            const int p = program.record().slotProblem[k];
            form.showProblemWindow(p);
            ProblemWindow* window = windowOf(p);
            window->findChild<QWidget*>(QStringLiteral("figureBox"))->grab();
            const qint32 expected = expectedOf(program.record(), p);
            auto* edit = window->findChild<QLineEdit*>(QStringLiteral("answerField"));
            auto* ok = window->findChild<QPushButton*>(QStringLiteral("okButton"));
            for (const QString& answer : script.answers[k]) {
                const QString text = answer == QStringLiteral("R")   ? QString::number(expected)
                                     : answer == QStringLiteral("W") ? QString::number(expected + 1)
                                                                     : answer;
                edit->clear();
                QTest::keyClicks(edit, text);
                ok->click();
            }
            window->findChild<QPushButton*>(QStringLiteral("nextButton"))->click();
        }
        for (int k = 1; k <= kSlotCount; ++k) {
            outcome.problem[k] = program.record().slotProblem[k];
            outcome.attempts[k] = program.record().slotAttempts[k];
            outcome.points[k] = program.record().slotPoints(k);
        }
        outcome.total = program.record().totalPoints();
        outcome.variant = program.record().variantNumber;
        outcome.params = program.record().variantParams;
        if (script.close)
            form.close();
        else
            program.record().log.close(); // what the system does with a killed process's files
    }
    QDir::setCurrent(oldDir);
    return outcome;
}

} // namespace mech::examrun
