// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/journal.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace mech {

// False when the program was built without the library that reads journals.
bool canReadJournals();

// The entries that one program (SYSLOG_IDENTIFIER=identifier) left in the journals at paths:
// journal files, or folders of them (a machine's /var/log/journal, or what a collecting server
// received), in the order of their receipt. False, with the reason in Russian in *error, when
// a path holds no journal that can be read.
bool readJournalEntries(const QStringList& paths, const QByteArray& identifier,
                        QList<JournalEntry>* entries, QString* error);

} // namespace mech
