// SPDX-License-Identifier: GPL-3.0-or-later
#include "review.h"

#include "platform/inputfiles.h"
#include "platform/regularfile.h"
#include "platform/runfiles.h"
#include "platform/runlock.h"

#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace mech::review {

void addFlag(QList<Flag>& flags, FlagCode code, const QString& detail)
{
    for (Flag& f : flags) {
        if (f.code == code) {
            // One flag per kind; further slots join its detail.
            if (!detail.isEmpty() && !f.detail.contains(detail))
                f.detail += (f.detail.isEmpty() ? QString() : QStringLiteral("; ")) + detail;
            return;
        }
    }
    flags.append(Flag{code, detail});
}

bool SlotReview::answeredRight() const
{
    return std::any_of(answers.begin(), answers.end(),
                       [](const GivenAnswer& a) { return a.right.value_or(false); });
}

bool RunReview::hasFlag(FlagCode code) const
{
    return std::any_of(flags.begin(), flags.end(),
                       [code](const Flag& f) { return f.code == code; });
}

namespace {

// The start of a regular file (never a pipe or device, which could keep the review waiting),
// its identity noted in reads.
std::optional<QByteArray> readStart(const QString& path, qsizetype limit,
                                    QList<FileIdentity>& reads, QString* reason = nullptr)
{
    QByteArray bytes;
    FileIdentity identity;
    if (!readRegularStart(path, limit, &bytes, &identity, reason))
        return std::nullopt;
    reads.append(identity);
    return bytes;
}

// Each attempt's log, the earliest first: log.N.txt from the highest N down, then log.txt.
QList<std::pair<int, QString>> attemptLogNames(const QDir& dir)
{
    QList<std::pair<int, QString>> names;
    QList<FolderEntry> entries;
    if (!listFolder(dir.path(), &entries, nullptr))
        return names;
    // A folder at a log's name is listed too: it is read, fails, and says why.
    for (const FolderEntry& e : std::as_const(entries)) {
        if (!isValidName(e.name))
            continue;
        const QString name = QString::fromUtf8(e.name);
        if (name == testLogName())
            names.append({0, name});
        else if (const std::optional<int> n = earlierLogNumber(name))
            names.append({*n, name});
    }
    std::sort(names.begin(), names.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });
    return names;
}

// The attempt the choice names among those started on or after the --since day; when every
// one started before it, the last (listed, not graded).
int chooseAttempt(const QList<AttemptReview>& attempts, AttemptChoice choice)
{
    if (attempts.isEmpty())
        return -1;
    int first = 0;
    while (first < attempts.size() && attempts[first].older)
        ++first;
    if (first == attempts.size())
        return int(attempts.size()) - 1;
    switch (choice) {
    case AttemptChoice::First:
        return first;
    case AttemptChoice::Last:
        return int(attempts.size()) - 1;
    case AttemptChoice::Best: {
        int best = first;
        for (int i = first + 1; i < attempts.size(); ++i) {
            if (!attempts[i].older && attempts[i].total &&
                (!attempts[best].total || *attempts[i].total > *attempts[best].total))
                best = i;
        }
        return best;
    }
    }
    return first;
}

// What one start left in the folder, as read: its log, its record and its statement files.
struct StartFiles
{
    int number = 0; // 0: log.txt, N: log.N.txt
    QString logName;
    std::optional<QByteArray> log;
    QString logReason; // why the log could not be read
    std::optional<RunInfo> record;
    PerSlot<std::optional<QByteArray>> statements;
    std::optional<qint64> modified; // the log's
};

// Every start's files of a run folder, the earliest first.
struct FolderFiles
{
    QList<StartFiles> starts;
    bool hasLog = false;
    // Files at the run's names that are there and cannot be read (a pipe, a device, a folder,
    // no permission), with their reasons; a missing one is no trouble.
    QList<Flag> troubles;
    QList<FileIdentity> reads;
};

StartFiles readStartFiles(const QDir& dir, int n, const QString& name, FolderFiles& files)
{
    const auto troubleAt = [&dir, &files](const QString& file, const QString& reason) {
        const QFileInfo info(dir.filePath(file));
        if (!reason.isEmpty() && (info.exists() || info.isSymLink()))
            addFlag(files.troubles, FlagCode::FileTrouble, file + QStringLiteral(": ") + reason);
    };
    StartFiles start;
    start.number = n;
    start.logName = name;
    const QString path = dir.filePath(name);
    start.log = readStart(path, kMaxLogBytes + 1, files.reads, &start.logReason);
    start.modified = modificationTime(path);
    // The start's record beside its log, when there is one (a record that cannot be read
    // leaves the usual 40 minutes and the draw found from the start time alone).
    const QString recordName = n == 0 ? runRecordFileName() : earlierRunRecordFileName(n);
    QString recordError;
    start.record = readRunRecordFile(dir.filePath(recordName), &recordError);
    if (start.record) {
        if (const std::optional<FileIdentity> id = fileIdentity(dir.filePath(recordName)))
            files.reads.append(*id);
    } else {
        troubleAt(recordName,
                  recordError.isEmpty() ? QStringLiteral("запись повреждена") : recordError);
    }
    // Each start's own statement files: the last start's textK.rtf, an earlier start's moved
    // aside with its log as textK.N.rtf. A folder of an exam that moved none keeps them for the
    // last start alone.
    for (int k = 1; k <= kSlotCount; ++k) {
        const QString statementName =
            n == 0 ? statementFileName(k) : earlierStatementFileName(k, n);
        QString statementError;
        start.statements[k] = readStart(dir.filePath(statementName), kMaxStatementBytes + 1,
                                        files.reads, &statementError);
        if (!start.statements[k])
            troubleAt(statementName, statementError);
    }
    return start;
}

FolderFiles readFolderFiles(const QDir& dir)
{
    FolderFiles files;
    const QList<std::pair<int, QString>> names = attemptLogNames(dir);
    files.hasLog = !names.isEmpty() && names.last().first == 0;
    for (const auto& [n, name] : names)
        files.starts.append(readStartFiles(dir, n, name, files));
    return files;
}

// What the review of the files depends on, as a digest: two folders of one key are reviewed
// alike. The logs' modification days count only where the --since day reads them.
QByteArray contentKey(const FolderFiles& files, const ReviewOptions& options)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    const auto addText = [&hash](const QString& text) {
        const QByteArray bytes = text.toUtf8();
        hash.addData(QByteArray::number(bytes.size()) + ':');
        hash.addData(bytes);
    };
    const auto addBytes = [&hash](const std::optional<QByteArray>& bytes) {
        hash.addData(bytes ? QByteArray::number(bytes->size()) + ':' : QByteArray("-:"));
        if (bytes)
            hash.addData(*bytes);
    };
    hash.addData(files.hasLog ? "log;" : "nolog;");
    for (const Flag& f : files.troubles) {
        hash.addData(QByteArray::number(int(f.code)) + ':');
        addText(f.detail);
    }
    for (const StartFiles& start : files.starts) {
        addText(start.logName);
        addBytes(start.log);
        addText(start.logReason);
        addBytes(start.record ? std::optional<QByteArray>(runInfoBytes(*start.record))
                              : std::nullopt);
        for (int k = 1; k <= kSlotCount; ++k)
            addBytes(start.statements[k]);
        if (options.since) {
            const qint64 day =
                start.modified ? QDateTime::fromSecsSinceEpoch(*start.modified).date().toJulianDay()
                               : -1;
            hash.addData(QByteArray::number(day) + ';');
        }
    }
    return hash.result();
}

AttemptReview reviewStart(const StartFiles& start, const ReviewOptions& options)
{
    AttemptReview attempt = reviewAttempt(start.logName, start.log, start.statements, start.record);
    if (!start.log)
        attempt.flags.first().detail = start.logName + QStringLiteral(": ") + start.logReason;
    attempt.modified = start.modified;
    if (options.witness && attempt.read) {
        if (const WitnessedRun* w = witnessOfAttempt(*options.witness, attempt.log, attempt.record))
            checkAgainstWitness(attempt, *w);
        else if (!attempt.log.answers.isEmpty()) {
            addFlag(attempt.flags, FlagCode::NoWitness, start.logName);
            attempt.total.reset();
        }
    }
    if (options.since) {
        const QDate day = attempt.record ? attempt.record->started.date()
                          : attempt.modified
                              ? QDateTime::fromSecsSinceEpoch(*attempt.modified).date()
                              : QDate();
        attempt.older = day.isValid() && day < *options.since;
    }
    return attempt;
}

// The run from its files: every start reviewed, the one the options name counted.
void reviewFiles(RunReview& run, const FolderFiles& files, const ReviewOptions& options)
{
    for (const StartFiles& start : files.starts) {
        run.attempts.append(reviewStart(start, options));
        if (start.number > 0)
            run.earlier.prepend(EarlierLog{start.logName, run.attempts.last().log});
    }
    for (const Flag& f : files.troubles)
        addFlag(run.flags, f.code, f.detail);

    if (!files.hasLog) {
        run.flags.append(
            Flag{FlagCode::NoLog,
                 files.starts.isEmpty()
                     ? QStringLiteral("журналов нет")
                     : QStringLiteral("только прежние: %1").arg(files.starts.first().logName)});
    }
    run.counted = chooseAttempt(run.attempts, options.choice);
    QStringList older;
    for (const AttemptReview& a : std::as_const(run.attempts)) {
        if (a.older)
            older << a.fileName;
    }
    if (!older.isEmpty())
        addFlag(run.flags, FlagCode::Older,
                QStringLiteral("до %1: %2")
                    .arg(options.since->toString(QStringLiteral("dd.MM.yyyy")),
                         older.join(QStringLiteral(", "))));
    if (run.counted >= 0) {
        const AttemptReview& a = run.attempts[run.counted];
        run.read = a.read;
        run.log = a.log;
        run.slots = a.slots;
        run.total = files.hasLog && a.scored && !a.older ? a.total : std::nullopt;
        run.drawRecovered = a.drawFound;
        run.modified = a.modified;
        run.record = a.record;
        for (const Flag& f : a.flags)
            addFlag(run.flags, f.code, f.detail);
    }
    if (run.attempts.size() > 1) {
        addFlag(run.flags, FlagCode::Restarted,
                QStringLiteral("запусков %1, засчитан %2")
                    .arg(run.attempts.size())
                    .arg(run.attempts[run.counted].fileName));
    }
}

// A review of the same files in another folder, made this folder's: its own modification
// times (the review is the same, by the key).
RunReview reviewOfCopy(RunReview known, const FolderFiles& files)
{
    for (qsizetype i = 0; i < known.attempts.size() && i < files.starts.size(); ++i) {
        if (known.attempts[i].modified != files.starts[i].modified)
            known.attempts[i].modified = files.starts[i].modified;
    }
    if (known.counted >= 0)
        known.modified = known.attempts[known.counted].modified;
    return known;
}

} // namespace

std::optional<RunReview> ReviewedContents::find(const QByteArray& key) const
{
    const QMutexLocker lock(&m_mutex);
    const auto found = m_reviews.constFind(key);
    if (found == m_reviews.constEnd())
        return std::nullopt;
    return *found;
}

void ReviewedContents::insert(const QByteArray& key, const RunReview& review)
{
    const QMutexLocker lock(&m_mutex);
    m_reviews.insert(key, review);
}

RunReview reviewRun(const QString& folder, AttemptChoice choice)
{
    return reviewRun(folder, ReviewOptions{choice, std::nullopt, nullptr});
}

RunReview reviewRun(const QString& folder, const ReviewOptions& options)
{
    const QDir dir(folder);
    RunReview run;
    for (int k = 1; k <= kSlotCount; ++k)
        run.slots[k].slot = k;
    QList<FileIdentity> lockRead;
    if (const std::optional<FileIdentity> lock = fileIdentity(dir.filePath(runLockName())))
        lockRead.append(*lock);
    // A run still going is not read at all: its answers, and the correct ones the statements
    // give away, would be shown to whoever asks while the student can still change them.
    if (RunLock::heldByLiveRun(dir.filePath(runLockName()))) {
        run.read = true;
        run.flags.append(Flag{FlagCode::Running, {}});
    } else {
        const FolderFiles files = readFolderFiles(dir);
        const QByteArray key = options.reviewed ? contentKey(files, options) : QByteArray();
        if (std::optional<RunReview> known =
                options.reviewed ? options.reviewed->find(key) : std::nullopt) {
            run = reviewOfCopy(std::move(*known), files);
        } else {
            reviewFiles(run, files, options);
            if (options.reviewed)
                options.reviewed->insert(key, run);
        }
        lockRead += files.reads;
    }
    run.folder = folder;
    run.shownFolder = shownName(folder);
    run.readFiles = lockRead;
    return run;
}

RunReview reviewFolder(const RunFolder& folder, AttemptChoice choice)
{
    return reviewFolder(folder, ReviewOptions{choice, std::nullopt, nullptr});
}

RunReview reviewFolder(const RunFolder& folder, const ReviewOptions& options)
{
    RunReview run;
    if (folder.trouble == RunFolder::Trouble::None) {
        run = reviewRun(folder.path, options);
    } else {
        run.folder = folder.path;
        for (int k = 1; k <= kSlotCount; ++k)
            run.slots[k].slot = k;
        if (folder.trouble == RunFolder::Trouble::BadName)
            run.flags.append(Flag{FlagCode::BadName, {}});
        else
            run.flags.append(Flag{FlagCode::Unreadable,
                                  QStringLiteral("папка не читается: %1").arg(folder.reason)});
    }
    run.shownFolder = folder.shown;
    run.name = folder.name;
    run.group = folder.group;
    return run;
}

} // namespace mech::review
