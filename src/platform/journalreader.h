// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace mech {

// One entry of a system journal: its fields as the journal holds them (the journal's own,
// "_UID", "_HOSTNAME", "_BOOT_ID", "_COMM", "_EXE", and the writer's) and the time the journal
// received it.
struct JournalEntry
{
    QHash<QByteArray, QByteArray> fields;
    qint64 received = 0;  // microseconds since the epoch, by the receiving machine's clock
    qint64 monotonic = 0; // microseconds since that machine's boot
    QByteArray value(const char* field) const { return fields.value(QByteArray(field)); }
};

// False when the program was built without the library that reads journals.
bool canReadJournals();

// The entries that one program (SYSLOG_IDENTIFIER=identifier) left in the journals at paths:
// journal files, or folders of them (a machine's /var/log/journal, or what a collecting server
// received), in the order of their receipt. False, with the reason in Russian in *error, when
// a path holds no journal that can be read.
bool readJournalEntries(const QStringList& paths, const QByteArray& identifier,
                        QList<JournalEntry>* entries, QString* error);

} // namespace mech
