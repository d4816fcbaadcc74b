// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <utility>

namespace mech {

// The system journal: entries the exam adds and reads back, kept where the student cannot
// change them. This is the one place that talks to the system's journal library; a build
// without it has a journal that takes nothing and holds nothing (journalBuiltIn() false).

// One field of an entry: its name (upper-case letters, digits, '_') and its bytes.
using JournalField = std::pair<QByteArray, QByteArray>;

struct JournalEntry
{
    // Every field the entry holds, the journal's own (_UID, _BOOT_ID ...) among them.
    QHash<QByteArray, QByteArray> fields;
    // When the journal received it: microseconds since 1970 by the system's clock, and by the
    // monotonic clock of the boot bootId names.
    quint64 realtimeUsec = 0;
    quint64 monotonicUsec = 0;
    QByteArray bootId; // 32 hex digits

    QByteArray value(const char* name) const { return fields.value(QByteArray(name)); }
};

class Journal
{
public:
    virtual ~Journal() = default;

    // Adds one entry. False, with the reason in Russian in *error, when the journal did not
    // take it.
    virtual bool send(const QList<JournalField>& fields, QString* error = nullptr) = 0;
    // The entries the account can read whose fields hold every match, oldest first; at most
    // kJournalReadLimit of them. False, with the reason, when the journal cannot be read.
    virtual bool read(const QList<JournalField>& matches, QList<JournalEntry>* entries,
                      QString* error = nullptr) = 0;
    // The id of the running boot (32 hex digits); empty where it is not known.
    virtual QByteArray bootId() = 0;

    // The journal in use: the system's unless a test installed another.
    static Journal& current();
    // Installs a replacement (nullptr restores the system's); the caller keeps ownership.
    static void install(Journal* journal);
};

inline constexpr int kJournalReadLimit = 100000;

// Whether this build writes to the system journal at all.
bool journalBuiltIn();

// The system's monotonic clock, in microseconds since the boot.
quint64 monotonicClockUsec();

// The account's user id as the journal's _UID field writes it.
QByteArray accountUid();

} // namespace mech
