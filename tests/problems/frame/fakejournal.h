// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/journal.h"
#include "platform/services.h"

namespace mech {

// A journal in memory, stamped by the installed Services' clocks as the system journal stamps
// by the system's: tests choose the time and the boot, and may make it refuse.
class FakeJournal : public Journal
{
public:
    QList<JournalEntry> entries;
    QByteArray boot = "0123456789abcdef0123456789abcdef";
    bool refuse = false;     // every send fails
    bool unreadable = false; // every read fails

    FakeJournal() { Journal::install(this); }
    ~FakeJournal() override { Journal::install(nullptr); }

    bool send(const QList<JournalField>& fields, QString* error) override
    {
        if (refuse) {
            if (error)
                *error = QStringLiteral("журнал недоступен");
            return false;
        }
        JournalEntry entry;
        for (const auto& [name, value] : fields)
            entry.fields.insert(name, value);
        entry.fields.insert("_UID", accountUid());
        entry.fields.insert("_BOOT_ID", boot);
        Services& services = Services::current();
        entry.realtimeUsec = quint64(services.now().toMSecsSinceEpoch()) * 1000u;
        entry.monotonicUsec = services.monotonicUsec();
        entry.bootId = boot;
        entries.append(entry);
        return true;
    }
    bool read(const QList<JournalField>& matches, QList<JournalEntry>* found, QString*) override
    {
        found->clear();
        if (unreadable)
            return false;
        for (const JournalEntry& entry : entries) {
            bool all = true;
            for (const auto& [name, value] : matches)
                all = all && entry.fields.value(name) == value;
            if (all)
                found->append(entry);
        }
        return true;
    }
    QByteArray bootId() override { return boot; }

    // The entries of one MECH_EVENT.
    QList<JournalEntry> events(const char* event) const
    {
        QList<JournalEntry> found;
        for (const JournalEntry& entry : entries) {
            if (entry.value("MECH_EVENT") == event)
                found.append(entry);
        }
        return found;
    }
};

} // namespace mech
