// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Journal files for the review's tests, made without a running journal: entries in the
// journal's export format piped into Debian's systemd-journal-remote, which writes them as a
// collecting server would receive them, with the journal's own fields (_UID, _HOSTNAME,
// _BOOT_ID, _EXE, the receipt time) as the test sets them. The exam's witness of a run is
// written as the exam writes it: a start, each accepted answer, the finish and the end.
#include "review/runlog.h"
#include "state/runinfo.h"
#include "state/witnessformat.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QPair>
#include <QProcess>
#include <QTest>

namespace mech::journalfixture {

inline const QString kJournalRemote = QStringLiteral("/lib/systemd/systemd-journal-remote");
inline const QString kJournalUpload = QStringLiteral("/lib/systemd/systemd-journal-upload");

using Entry = QList<QPair<QByteArray, QByteArray>>;

// Under CI the journal's tools are part of the machine: a test that needs them fails there
// when they are missing, and is skipped only on a developer's machine without them.
#define MECH_REQUIRE_JOURNAL_TOOLS()                                                               \
    do {                                                                                           \
        if (!QFile::exists(mech::journalfixture::kJournalRemote) ||                                \
            !QFile::exists(mech::journalfixture::kJournalUpload)) {                                \
            if (qEnvironmentVariable("CI") == QLatin1String("true"))                               \
                QFAIL("systemd-journal-remote and systemd-journal-upload are needed");             \
            QSKIP("systemd-journal-remote is not installed");                                      \
        }                                                                                          \
    } while (false)

// Who wrote a run's entries, as the journal vouches for it.
struct Writer
{
    QByteArray uid = "1001";
    QByteArray host = "lab-01";
    QByteArray boot = "0123456789abcdef0123456789abcdef";
    QByteArray exe = "/usr/bin/mechanics-test";
    QByteArray comm = "mechanics-test";
};

// The witness of a run whose record and log the exam left: the entries in the order written.
// The entries are received a second apart from the record's start on.
struct Witness
{
    QByteArray run = "5f0c6b1e2d3a49b8a7c6d5e4f3a2b1c0";
    Writer writer;
    RunInfo record;
    QList<review::LogAnswer> answers;
    QByteArray minutesFrom = "default";
    QByteArray finish = witness::kClosed;

    QList<Entry> entries() const
    {
        QList<Entry> list;
        qint64 second = 0;
        const auto entry = [&](const char* id, const char* event, const QByteArray& message,
                               const QString& time) {
            const qint64 received = (record.started.toMSecsSinceEpoch() / 1000 + second) * 1000000;
            ++second;
            return Entry{
                {"__REALTIME_TIMESTAMP", QByteArray::number(received)},
                {"__MONOTONIC_TIMESTAMP", QByteArray::number(1000000000 + second * 1000000)},
                {"_BOOT_ID", writer.boot},
                {"_UID", writer.uid},
                {"_GID", writer.uid},
                {"_HOSTNAME", writer.host},
                {"_COMM", writer.comm},
                {"_EXE", writer.exe},
                {"SYSLOG_IDENTIFIER", witness::kIdentifier},
                {"MESSAGE_ID", id},
                {"MESSAGE", message},
                {witness::kRun, run},
                {witness::kEvent, event},
                {witness::kTime, time.toUtf8()}};
        };
        Entry start = entry(witness::kStartId, witness::kStartEvent, "Тест начат", record.logStart);
        start += {{witness::kVariant, QByteArray::number(record.variant)},
                  {witness::kSeed, QByteArray::number(record.seed)},
                  {witness::kMinutes, QByteArray::number(record.minutes)},
                  {witness::kMinutesFrom, minutesFrom},
                  {witness::kFolder, "/home/student/mechanics-test"},
                  {witness::kStarted, record.started.toString(Qt::ISODateWithMs).toUtf8()},
                  {witness::kLogStart, record.logStart.toUtf8()},
                  {witness::kAccount, record.account.toUtf8()},
                  {witness::kName, record.fullName.toUtf8()},
                  {witness::kHost, writer.host},
                  {witness::kDraw, QByteArray::number(kDrawProtocol)}};
        list << start;
        int index = 0;
        for (const review::LogAnswer& a : answers) {
            Entry e = entry(witness::kAnswerId, witness::kAnswerEvent, "Ответ принят", a.time);
            e += {{witness::kSlot, QByteArray::number(a.slot)},
                  {witness::kAnswer, a.text.toUtf8()},
                  {witness::kSerial, QByteArray::number(a.serial)},
                  {witness::kIndex, QByteArray::number(++index)}};
            list << e;
        }
        const QString last = answers.isEmpty() ? record.logStart : answers.last().time;
        if (!finish.isEmpty()) {
            Entry e = entry(witness::kFinishId, witness::kFinishEvent, "Тест завершён", last);
            e += {{witness::kFinish, finish}};
            list << e << entry(witness::kEndId, witness::kEndEvent, "Программа закрыта", last);
        }
        return list;
    }
};

inline QByteArray exportFormat(const QList<Entry>& entries)
{
    QByteArray bytes;
    for (const Entry& e : entries) {
        for (const auto& [field, value] : e)
            bytes += field + '=' + value + '\n';
        bytes += '\n';
    }
    return bytes;
}

// Writes the entries as the journal file path (its name ends in .journal).
inline bool writeJournal(const QString& path, const QList<Entry>& entries)
{
    QProcess remote;
    remote.start(kJournalRemote, {QStringLiteral("--output=") + path, QStringLiteral("-")});
    if (!remote.waitForStarted())
        return false;
    remote.write(exportFormat(entries));
    remote.closeWriteChannel();
    return remote.waitForFinished(30000) && remote.exitStatus() == QProcess::NormalExit &&
           remote.exitCode() == 0;
}

} // namespace mech::journalfixture
