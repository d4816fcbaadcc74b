// SPDX-License-Identifier: GPL-3.0-or-later
#include "journalreader.h"

#include "platform/regularfile.h"

#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <memory>

#ifdef MECH_HAVE_JOURNAL
#include "platform/sdjournal_p.h"
#endif

namespace mech {

#ifdef MECH_HAVE_JOURNAL

namespace {

struct JournalCloser
{
    void operator()(sd_journal* j) const { sd_journal_close(j); }
};
using OpenJournal = std::unique_ptr<sd_journal, JournalCloser>;

// Opens one path: a folder through the journal's own walk (it takes the machine folders inside
// /var/log/journal too), a file as that file alone.
int openPath(const QString& path, OpenJournal* journal)
{
    const QByteArray absolute = QFileInfo(path).absoluteFilePath().toLocal8Bit();
    sd_journal* j = nullptr;
    int r;
    if (QFileInfo(path).isDir()) {
        r = sd_journal_open_directory(&j, absolute.constData(), 0);
    } else {
        const char* files[] = {absolute.constData(), nullptr};
        r = sd_journal_open_files(&j, files, 0);
    }
    if (r >= 0)
        journal->reset(j);
    return r;
}

} // namespace

bool canReadJournals()
{
    return true;
}

bool readJournalEntries(const QStringList& paths, const QByteArray& identifier,
                        QList<JournalEntry>* entries, QString* error)
{
    for (const QString& path : paths) {
        const QFileInfo info(path);
        if (!info.exists()) {
            *error = QStringLiteral("%1: %2").arg(path, fileErrorReason(ENOENT));
            return false;
        }
        OpenJournal journal;
        const int opened = openPath(path, &journal);
        if (opened < 0) {
            *error = QStringLiteral("%1: %2").arg(path, fileErrorReason(-opened));
            return false;
        }
        // A folder with no journal file at all, or files the journal cannot read, open without
        // complaint: an empty journal is told, never graded as "nothing witnessed".
        if (sd_journal_next(journal.get()) <= 0) {
            *error = QStringLiteral("%1: в нём нет записей системного журнала, которые можно "
                                    "прочитать")
                         .arg(path);
            return false;
        }
        const QByteArray match = "SYSLOG_IDENTIFIER=" + identifier;
        sd_journal_add_match(journal.get(), match.constData(), size_t(match.size()));
        sd_journal_seek_head(journal.get());
        // Field values are read whole: an answer's text is short, the journal's default cap
        // of 64 KiB is more than any of ours.
        while (sd_journal_next(journal.get()) > 0)
            entries->append(currentJournalEntry(journal.get()));
    }
    std::stable_sort(entries->begin(), entries->end(),
                     [](const JournalEntry& a, const JournalEntry& b) {
                         return a.realtimeUsec < b.realtimeUsec;
                     });
    return true;
}

#else

bool canReadJournals()
{
    return false;
}

bool readJournalEntries(const QStringList&, const QByteArray&, QList<JournalEntry>*, QString* error)
{
    *error = QStringLiteral("эта сборка программы не умеет читать системный журнал (собрана без "
                            "libsystemd)");
    return false;
}

#endif

} // namespace mech
