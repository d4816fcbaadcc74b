// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include "state/params.h"

#include <optional>

namespace mech {

// The record of a run beside its log (runRecordFileName(), "run.ini"): who sat it, where and
// when, the seed its variant was drawn from and the minutes it was allowed. The exam writes it
// whole at the start, before the first answer; it is rotated with the log ("run.1.ini" beside
// "log.1.txt"); a cut run is continued only when its record agrees with its log.
//
// The file is an INI file in UTF-8 that QSettings (IniFormat) and any INI reader read:
//
//   [run]
//   version="1.1.0+git125.1a2b3c4"     the exam's version
//   started=2026-12-16T10:00:00.123+03:00
//                                      date, time and the zone's offset (ISO 8601)
//   zone="Europe/Moscow"               the system's time zone
//   logStart="10:00:00"                the time as the log's start line writes it
//   variant=57                         the variant number of the log's header
//   seed=36000123                      the seed of the variant's draw
//   draw=1                             the draw's protocol: how the seed became the variant
//                                      (missing in records written before it: 1)
//   minutes=40                         the minutes the run is allowed
//   account="ivanov"                   the account's login name
//   name="Иванов Иван Иванович"        the full name the system keeps for it (may be empty)
//   host="lab-pc-07"                   the computer's name
//   run=3f2a...                        the run's id (32 hex digits), as the system journal
//                                      witnesses the run under (state/witnessformat.h)
//   minutesFrom=system                 where the minutes came from: default, system,
//                                      account or tryout
//   witness="..."                      only when the journal refused an entry: why
//   finish=early                       once the run takes no more answers: early, time-up,
//                                      close or close-unwritten
//   finishTime="10:25:13"              the log's time text of that finish
//   closed=true                        the results of the finished run were shown and closed
//
// Texts are quoted, with \" and \\ inside; a line end inside one is written \n. The keys from
// run= on are optional: a record of an earlier version without them reads as before.
struct RunInfo
{
    QString version;
    QDateTime started;
    QString zone;
    QString logStart;
    int variant = 0;
    quint32 seed = 0;
    // 0 where the record names no whole number: no protocol the review knows.
    int drawProtocol = kDrawProtocol;
    int minutes = 0;
    QString account;
    QString fullName;
    QString host;
    QString runId;
    QString minutesFrom;
    QString witnessTrouble;
    QString finish;
    QString finishTime;
    bool closed = false;

    bool finished() const { return !finish.isEmpty(); }
    // When the run's time is up: started and minutes.
    QDateTime deadline() const { return started.addSecs(qint64(minutes) * 60); }
};

// The file's bytes.
QByteArray runInfoBytes(const RunInfo& info);
// The record in these bytes; nothing when a field is missing or malformed.
std::optional<RunInfo> parseRunInfo(const QByteArray& bytes);

// Reads the record at path: a regular file only (never a pipe, device or link; see
// regularfile.h), of at most kRunInfoMaxBytes. Nothing, with the reason in *error, when it
// cannot be read or is not a whole record.
std::optional<RunInfo> readRunRecordFile(const QString& path, QString* error = nullptr);
inline constexpr qint64 kRunInfoMaxBytes = 64 * 1024;

// Writes the record as a new regular file at path, whole or not at all, and puts it onto the
// disk before returning. False, with the reason in *error, on failure.
bool writeRunRecordFile(const QString& path, const RunInfo& info, QString* error = nullptr);
// Puts a new version of the record in place of the one at path: written whole under a
// temporary name beside it, put onto the disk, then given the name, so the record is always
// either the old one or the new one.
bool replaceRunRecordFile(const QString& path, const RunInfo& info, QString* error = nullptr);

// Whether text is a run id: 32 lowercase hex digits.
bool isRunId(const QString& text);

} // namespace mech
