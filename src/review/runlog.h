// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "text/cp1251.h"

#include "state/logformat.h"
#include "state/params.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QLatin1StringView>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <optional>

namespace mech::review {

// Something out of the ordinary about a run. The code is short and stable (the CSV column
// carries it); the text says it in plain Russian for the teacher. What each flag is called and
// what it does to the total is one row of the table in runlog.cpp (flagInfo).
enum class FlagCode
{
    NotClosed,         // no closing lines: the run was killed or the main window not closed
    CutLine,           // the last line has no line end: the writing stopped inside it
    ForeignBytes,      // NUL or other control bytes inside the text
    NotText,           // not Windows-1251 text at all
    Converted,         // saved again by another program: in UTF-8, or with LF line ends
    TooLarge,          // far larger than any run writes; only its beginning was read
    NoHeader,          // the first line is not the header
    SecondHeader,      // a second header inside: two runs wrote into one file
    SerialOrder,       // answer numbers out of sequence (other than 255 -> 0)
    SlotOutOfRange,    // an answer line for a slot outside 1-5
    OddLine,           // a line of no known kind, or in the wrong place
    BadAnswer,         // an answer text the exam could not have accepted
    Restarted,         // earlier logs beside log.txt
    Mismatch,          // the log and the statement files do not agree
    UnknownStatement,  // a statement file that no parameter row of the slot gives
    UnknownAnswer,     // the slot's correct answer cannot be told
    Unreadable,        // log.txt cannot be read
    Running,           // the exam still runs in the folder: nothing of it is read
    BadName,           // the folder's name is not UTF-8: it cannot be opened by name
    NoLog,             // the folder holds no log.txt (none at all, or only earlier logs)
    VariantMismatch,   // no draw at the logged start time gives the logged variant number
    StatementMismatch, // a statement file is not the one the run's draw gives
    SolutionMismatch,  // a closing solution is not the one the run's draw gives
    TimeOrder,         // answer times going backwards or outside the run's time
    AfterEnd,          // lines after the closing lines (never scored)
    Copy,              // the same run as in another folder (same variant and start, or same log)
    RecordMismatch,    // the run's record (run.ini) names another start, variant or seed
    FileTrouble,       // a file at one of the run's names cannot be read (a pipe, a folder ...)
    Older,             // started before the day the review was asked from: listed, not graded
    ZoneChanged,       // the time zone or the clock changed between the starts of one run
    UnknownDraw,       // the record names a draw protocol this review does not know: not graded
    // Against the system journal's witness (mechanics-review --journal):
    NoWitness,      // a log with answers and no run in the journal: not graded
    JournalOnly,    // a run the journal witnessed and no folder holds: graded from the journal
    TryOut,         // a teacher's try-out run (its minutes given on the command line): not graded
    WitnessStart,   // another start time, account or computer than the witnessed start's
    SeedChanged,    // the record's seed or the log's variant is not the witnessed one
    MinutesChanged, // the record's minutes are not the witnessed ones
    AnswerAdded,    // an answer in the log the run never took
    AnswerRemoved,  // an answer the run took that the log does not hold
    AnswerChanged,  // an answer whose slot, text or time the log holds otherwise
    AfterFinish,    // answers the run took after its finish or its time (never scored)
    DiskRefused,    // answers whose log line the disk refused: written later, or not at all
};
inline constexpr FlagCode kLastFlagCode = FlagCode::DiskRefused;

struct Flag
{
    FlagCode code;
    QString detail; // Russian, may be empty
};

// A flag's row in the one table every output reads.
struct FlagInfo
{
    FlagCode code;
    QLatin1StringView name; // "not-closed", "cut-line", ...: the code as the CSV writes it
    QStringView word;       // a few Russian words: the terminal's line, the grade sheet
    QStringView meaning;    // plain Russian: the run's page, the class page's list of flags
    // The run gets no total while the flag stands: what was read cannot be scored as the exam
    // scored it, or is not to be graded at all.
    bool withholdsTotal;
};

// The flag's row.
const FlagInfo& flagInfo(FlagCode code);
// Every row, in the order of FlagCode.
QList<FlagInfo> flagTable();

QString flagCodeName(FlagCode code);
// The flag in plain Russian, with its detail.
QString flagText(const Flag& flag);
QString flagWord(FlagCode code);
// Every code with its meaning in Russian, in the order of FlagCode.
QList<QPair<QString, QString>> flagGlossary();
// Whether any of the flags keeps the run from a total.
bool withholdsTotal(const QList<Flag>& flags);

// One accepted answer as the log recorded it.
struct LogAnswer
{
    int serial = 0;
    QString time;
    int slot = 0;
    QString text; // as typed
};

// What a log holds. Every field is as far as the text gave it; anything out of the ordinary is
// in flags.
struct RunLog
{
    std::optional<int> variant;
    QString start;
    QList<LogAnswer> answers;
    // Times at which the run, cut by a crash, was continued by the next start.
    QStringList continued;
    bool closed = false; // the closing lines were there
    QString end;
    // The closing solution of slots 1-5 (entry 0 unused); nullopt when the line is missing.
    PerSlot<std::optional<QString>> solutions{};
    QList<Flag> flags;

    bool hasFlag(FlagCode code) const;
    void addFlag(FlagCode code, const QString& detail = {});
};

// More bytes than this are not read: a run of forty minutes writes a few kilobytes.
inline constexpr qsizetype kMaxLogBytes = 1 << 20;

// One line of a log as the parse stage reads it: every kind of line its text has the shape of,
// and what is odd about its bytes. Which kind it is depends on where it stands (an answer line
// has a solution line's shape too), which the judging stage decides.
struct LogLine
{
    int number = 0;         // from 1
    qsizetype from = 0;     // where its bytes begin in the log
    qsizetype length = 0;   // its bytes, without the line end
    bool cut = false;       // the last line, with no line end
    bool withoutCr = false; // LF without CR before it
    bool foreign = false;   // control bytes other than CR inside
    std::optional<QString> header;
    std::optional<QString> start;
    std::optional<AnswerFields> answer;
    std::optional<QString> continued;
    std::optional<QString> end;
    bool solutionsHeading = false;
    std::optional<SolutionFields> solution;
};

// A log's bytes read into lines, before any judging.
struct ParsedLog
{
    qsizetype size = 0;    // the bytes given
    qsizetype read = 0;    // the bytes read: at most kMaxLogBytes
    bool utf8 = false;     // valid UTF-8 with Russian letters: an editor saved it so, and the
                           // lines are read as UTF-8
    bool lfEnds = false;   // every line ends with LF alone: an editor saved it so
    qsizetype foreign = 0; // control bytes other than CR and LF, in all
    QList<LogLine> lines;
};

// The parse stage: splits the bytes into lines and reads each line's shapes. Linear in the
// bytes, whatever they are.
ParsedLog parseLogLines(QByteArrayView bytes);

// Reads a log from its bytes: the parse stage, then each line judged by where it stands. Never
// fails: whatever is odd becomes a flag.
RunLog parseRunLog(QByteArrayView bytes);

} // namespace mech::review
