// SPDX-License-Identifier: GPL-3.0-or-later
#include "startup.h"

#include "platform/runlock.h"
#include "platform/services.h"

namespace mech {

QString alreadyRunningMessage()
{
    return QStringLiteral("Тест уже запущен в этой папке.\n"
                          "Вторая копия программы закрывается, чтобы не испортить протокол "
                          "тестирования (log.txt). Продолжайте работу в уже открытом окне.");
}

std::unique_ptr<ExamProgram> startExam(RunLock& lock, RandomSource& random)
{
    // A folder that takes no lock file takes no log either: the run goes on, and the log's
    // own error tells the student.
    if (lock.acquire() == RunLock::State::Busy) {
        Services::current().error(nullptr, alreadyRunningMessage());
        return nullptr;
    }
    return std::make_unique<ExamProgram>(random);
}

} // namespace mech
