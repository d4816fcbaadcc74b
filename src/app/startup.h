// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/program.h"

#include <memory>

namespace mech {

class RandomSource;
class RunLock;

// The exam's start in the working folder. The folder's run lock comes first: with another run
// of the exam going in the same folder the student is told so and nothing is made, so that
// run's log and statement files stay untouched. Otherwise the program is made (its main window
// keeps the earlier log and opens the new one) and returned, not yet shown. The lock must be
// held as long as the program lives.
std::unique_ptr<ExamProgram> startExam(RunLock& lock, RandomSource& random);

// What a second start in a busy folder says.
QString alreadyRunningMessage();

} // namespace mech
