// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The entries the exam leaves in the system journal: a witness of every run kept outside the
// student's folder. The journal itself sets the fields it vouches for (_UID the account,
// _HOSTNAME, _BOOT_ID, _EXE, _PID, the time it received the entry) and drops any field of that
// form a client sends; the fields below are the exam's own. The exam writes them
// (platform/journal.h), mechanics-review reads them back from journal files to check each
// attempt, and the exam reads its own account's entries to continue a cut run. Changing a name
// or an id here breaks reading the journals of earlier runs: add, never rename.
//
// Every entry has SYSLOG_IDENTIFIER=mechanics-test, one of the MESSAGE_IDs below, MESSAGE (a
// short readable line in Russian), and:
//   MECH_RUN       the run's id: 32 lowercase hex digits drawn at the start, also in run.ini
//   MECH_EVENT     start | answer | continue | finish | end | record
//   MECH_VERSION   the exam's version
//   MECH_TIME      the log's time text of the event ("10:03:15"), where the log has a line
//   MECH_ELAPSED   whole seconds since the run's start by the run's own clock
//
// start (one per run, before its first answer can be given):
//   MECH_VARIANT MECH_SEED MECH_MINUTES MECH_MINUTES_FROM (default | system | account |
//   tryout) MECH_FOLDER (absolute path) MECH_STARTED (ISO 8601 with offset, as run.ini)
//   MECH_ZONE MECH_LOG_START MECH_ACCOUNT MECH_NAME MECH_HOST MECH_DRAW (the draw's protocol,
//   as run.ini's draw=)
// answer (each accepted answer, in the journal before the student is told it is accepted):
//   MECH_SLOT (1..kSlotCount) MECH_PROBLEM (a number of the registry) MECH_ANSWER (the text as
//   logged) MECH_SERIAL (the log's serial, 0..255) MECH_INDEX (1, 2, 3 ... counting this run's
//   answers, never wrapping) MECH_WRITTEN (1: its log line is on the disk; 0: the disk refused
//   it, and the exam keeps it to write once space frees; an entry without it: 1)
// continue (a cut run taken up again): MECH_TIME
// finish (the run can take no more answers): MECH_FINISH = early | time-up | close |
//   close-unwritten (closed, but the disk refused the closing lines); MECH_POINTS
// end (the program leaves a finished run): MECH_POINTS
// record (the record beside the log disagrees with the witness; the witness was believed):
//   MECH_FIELDS the record's fields that disagreed, comma-separated ("minutes,seed")

namespace mech::witness {

inline constexpr char kIdentifier[] = "mechanics-test";

// One MESSAGE_ID per kind of entry (journalctl MESSAGE_ID=...).
inline constexpr char kStartId[] = "3e3cee544ff240edaa6c98d3feb677c2";
inline constexpr char kAnswerId[] = "f96fcf486e7a48b7b99fddf3904d067b";
inline constexpr char kContinueId[] = "43b31eef7617425eb24283925c5bfebd";
inline constexpr char kFinishId[] = "24cb5dab873a4db9ab67e22ee3e37fda";
inline constexpr char kEndId[] = "9037fd4bffc84636b24dc7426f82250a";
inline constexpr char kRecordId[] = "adf222f9aae8415d8d75925a81b4a376";

inline constexpr char kRun[] = "MECH_RUN";
inline constexpr char kEvent[] = "MECH_EVENT";
inline constexpr char kVersion[] = "MECH_VERSION";
inline constexpr char kTime[] = "MECH_TIME";
inline constexpr char kElapsed[] = "MECH_ELAPSED";

inline constexpr char kVariant[] = "MECH_VARIANT";
inline constexpr char kSeed[] = "MECH_SEED";
inline constexpr char kMinutes[] = "MECH_MINUTES";
inline constexpr char kMinutesFrom[] = "MECH_MINUTES_FROM";
inline constexpr char kFolder[] = "MECH_FOLDER";
inline constexpr char kStarted[] = "MECH_STARTED";
inline constexpr char kZone[] = "MECH_ZONE";
inline constexpr char kLogStart[] = "MECH_LOG_START";
inline constexpr char kAccount[] = "MECH_ACCOUNT";
inline constexpr char kName[] = "MECH_NAME";
inline constexpr char kHost[] = "MECH_HOST";
inline constexpr char kDraw[] = "MECH_DRAW";

inline constexpr char kSlot[] = "MECH_SLOT";
inline constexpr char kProblem[] = "MECH_PROBLEM";
inline constexpr char kAnswer[] = "MECH_ANSWER";
inline constexpr char kSerial[] = "MECH_SERIAL";
inline constexpr char kIndex[] = "MECH_INDEX";
inline constexpr char kWritten[] = "MECH_WRITTEN";

inline constexpr char kFinish[] = "MECH_FINISH";
inline constexpr char kPoints[] = "MECH_POINTS";
inline constexpr char kFields[] = "MECH_FIELDS";

// MECH_EVENT values.
inline constexpr char kStartEvent[] = "start";
inline constexpr char kAnswerEvent[] = "answer";
inline constexpr char kContinueEvent[] = "continue";
inline constexpr char kFinishEvent[] = "finish";
inline constexpr char kEndEvent[] = "end";
inline constexpr char kRecordEvent[] = "record";

// MECH_FINISH values.
inline constexpr char kFinishedEarly[] = "early";
inline constexpr char kTimeUp[] = "time-up";
inline constexpr char kClosed[] = "close";
inline constexpr char kClosedUnwritten[] = "close-unwritten";

} // namespace mech::witness
