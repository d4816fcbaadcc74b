// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Exam starts as the program makes them, for tests that start, cut and start again: each test
// in a new temporary folder made the current one, with a scripted desktop; a start holds the
// run's lock as the program does and leaves the ticker stopped, so the test drives the clock.
#include "fakeservices.h"

#include "app/program.h"
#include "app/startup.h"
#include "platform/runlock.h"

#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

namespace mech {

class ExamStarts
{
protected:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_oldDir;
    FakeServices* m_services = nullptr;
    std::unique_ptr<RunLock> m_lock;

    // False when the new folder cannot be made the current one.
    bool enterNewFolder()
    {
        m_oldDir = QDir::currentPath();
        m_dir = std::make_unique<QTemporaryDir>();
        if (!m_dir->isValid() || !QDir::setCurrent(m_dir->path()))
            return false;
        m_services = new FakeServices;
        return true;
    }
    void leaveFolder()
    {
        m_lock.reset();
        delete m_services;
        m_services = nullptr;
        QDir::setCurrent(m_oldDir);
        m_dir.reset();
    }
    // A start at the given time of day.
    std::unique_ptr<ExamProgram> startAt(const QDateTime& at, const ExamOptions& options)
    {
        m_services->setClock(at);
        m_lock = std::make_unique<RunLock>();
        std::unique_ptr<ExamProgram> program = startExam(*m_lock, options);
        if (program)
            program->mainWindow().findChild<QTimer*>("ticker")->stop();
        return program;
    }
    // The run ends as a kill ends it: no closing lines, the lock let go.
    void cut(std::unique_ptr<ExamProgram>& program)
    {
        program.reset();
        m_lock.reset();
    }
};

} // namespace mech
