// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Inside platform/ only, where the build has the system journal's library: what the exam's
// own journal and the review's reader of collected journals share.

#include "platform/journal.h"

#include <systemd/sd-journal.h>

namespace mech {

// The entry the journal's cursor stands on: every field, and when and on which boot the
// journal received it.
JournalEntry currentJournalEntry(sd_journal* journal);

} // namespace mech
