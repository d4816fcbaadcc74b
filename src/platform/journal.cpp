// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <sys/uio.h>
#include <unistd.h>
#include <vector>

#ifdef MECH_HAVE_JOURNAL
#include "platform/sdjournal_p.h"

#include <systemd/sd-id128.h>
#endif

namespace mech {

#ifdef MECH_HAVE_JOURNAL
// Sends entries to the systemd journal and reads them back as plain JournalEntry values; a build
// without MECH_HAVE_JOURNAL gets a SystemJournal whose calls fail instead. Callers reach it
// through Journal::current(), which hands out the installed journal or else one shared
// SystemJournal. SystemJournal::read opens a handle of its own, steps it entry by entry and gives
// each position to currentJournalEntry, which needs the handle to stand on an entry and leaves it
// there. A time that the library cannot give stays zero.
JournalEntry currentJournalEntry(sd_journal* journal)
{
    JournalEntry entry;
    const void* data = nullptr;
    size_t length = 0;
    SD_JOURNAL_FOREACH_DATA(journal, data, length)
    {
        const QByteArray field(static_cast<const char*>(data), qsizetype(length));
        const qsizetype eq = field.indexOf('=');
        // Split at the first '=' only, so "MESSAGE=a=b" gives the value "a=b". A piece with no
        // name before the '=' is skipped, and when a field comes twice the later value replaces
        // the earlier one.
        if (eq > 0)
            entry.fields.insert(field.left(eq), field.mid(eq + 1));
    }
    uint64_t usec = 0;
    if (sd_journal_get_realtime_usec(journal, &usec) >= 0)
        entry.realtimeUsec = usec;
    sd_id128_t boot;
    if (sd_journal_get_monotonic_usec(journal, &usec, &boot) >= 0) {
        entry.monotonicUsec = usec;
        char text[SD_ID128_STRING_MAX];
        entry.bootId = QByteArray(sd_id128_to_string(boot, text));
    }
    return entry;
}
#endif

namespace {

// Takes a positive errno value; the library returns it negated, so callers pass -result.
QString journalErrorReason(int error)
{
    return QStringLiteral("системный журнал не принял запись (%1)")
        .arg(QString::fromLocal8Bit(std::strerror(error)));
}

#ifdef MECH_HAVE_JOURNAL

class SystemJournal : public Journal
{
public:
    bool send(const QList<JournalField>& fields, QString* error) override
    {
        // Each field is one "NAME=value" piece; the library writes values with line ends in
        // its binary form, so an answer or a name is sent as it is.
        QList<QByteArray> pieces;
        pieces.reserve(fields.size());
        for (const auto& [name, value] : fields)
            pieces << name + '=' + value;
        // The iovecs point into the buffers of pieces and copy nothing: pieces must stay alive and
        // unchanged until sd_journal_sendv returns.
        std::vector<iovec> vector(size_t(pieces.size()));
        for (qsizetype i = 0; i < pieces.size(); ++i)
            vector[size_t(i)] = {pieces[i].data(), size_t(pieces[i].size())};
        const int result = sd_journal_sendv(vector.data(), int(vector.size()));
        if (result < 0 && error)
            *error = journalErrorReason(-result);
        return result >= 0;
    }

    bool read(const QList<JournalField>& matches, QList<JournalEntry>* entries,
              QString* error) override
    {
        // Emptied before anything can fail, so a false return never leaves entries of an earlier
        // read behind.
        entries->clear();
        sd_journal* journal = nullptr;
        // Every journal file of this machine the account may read: the system's where the
        // account is allowed, its own user journal where the journal keeps one per account.
        int result = sd_journal_open(&journal, SD_JOURNAL_LOCAL_ONLY);
        if (result < 0) {
            if (error)
                *error = QStringLiteral("системный журнал не открыть (%1)")
                             .arg(QString::fromLocal8Bit(std::strerror(-result)));
            return false;
        }
        for (const auto& [name, value] : matches) {
            const QByteArray match = name + '=' + value;
            sd_journal_add_match(journal, match.constData(), size_t(match.size()));
        }
        // The size is checked before the step, so at most kJournalReadLimit entries are copied.
        // The matches must be added before the first step, since they decide which entries it
        // stops at.
        while (entries->size() < kJournalReadLimit && sd_journal_next(journal) > 0) {
            entries->append(currentJournalEntry(journal));
        }
        sd_journal_close(journal);
        return true;
    }

    QByteArray bootId() override
    {
        sd_id128_t boot;
        if (sd_id128_get_boot(&boot) < 0)
            return {};
        char text[SD_ID128_STRING_MAX];
        return QByteArray(sd_id128_to_string(boot, text));
    }
};

#else

// A system without the journal's library: nothing is witnessed and nothing can be read back.
class SystemJournal : public Journal
{
public:
    bool send(const QList<JournalField>&, QString* error) override
    {
        if (error)
            *error = QStringLiteral("программа собрана без системного журнала");
        return false;
    }
    bool read(const QList<JournalField>&, QList<JournalEntry>* entries, QString* error) override
    {
        entries->clear();
        if (error)
            *error = QStringLiteral("программа собрана без системного журнала");
        return false;
    }
    QByteArray bootId() override { return {}; }
};

#endif

// Not owned; null means the system's journal.
Journal* g_installed = nullptr;

} // namespace

Journal& Journal::current()
{
    static SystemJournal system;
    return g_installed ? *g_installed : system;
}

void Journal::install(Journal* journal)
{
    g_installed = journal;
}

bool journalBuiltIn()
{
#ifdef MECH_HAVE_JOURNAL
    return true;
#else
    return false;
#endif
}

quint64 monotonicClockUsec()
{
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    // Whole microseconds, the rest cut off: 12 s and 345678901 ns give 12000000 + 345678 =
    // 12345678. Comparable with an entry's monotonicUsec only when both belong to the same boot.
    return quint64(now.tv_sec) * 1000000u + quint64(now.tv_nsec) / 1000u;
}

QByteArray accountUid()
{
    return QByteArray::number(qulonglong(::getuid()));
}

} // namespace mech
