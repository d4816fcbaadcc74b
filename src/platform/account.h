// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace mech {

// Who sits the exam and where, as the system knows it: for the record of a run.

// The account's login name.
QString accountName();
// The full name the system keeps for the account (the first field of its GECOS entry); empty
// when it keeps none.
QString accountFullName();
// The computer's name.
QString hostName();

} // namespace mech
