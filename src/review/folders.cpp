// SPDX-License-Identifier: GPL-3.0-or-later
#include "folders.h"

#include "platform/inputfiles.h"
#include "platform/outputfiles.h"
#include "platform/regularfile.h"
#include "platform/runfiles.h"
#include "state/params.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace mech::review {

namespace {

// Class folders are looked into this deep for run folders (/home/<account>/mechanics-test is
// two).
constexpr int kMaxDepth = 6;

// The folder holds what a run leaves: a log, an earlier log or a statement file.
bool holdsRunFiles(const QList<FolderEntry>& entries)
{
    return std::any_of(entries.begin(), entries.end(), [](const FolderEntry& e) {
        const QString name = QString::fromUtf8(e.name);
        // Anything at the log's name marks a run, a folder too: it is told as unreadable,
        // never taken for a student's folder without a log.
        if (name == testLogName())
            return true;
        if (e.folder)
            return false;
        if (earlierLogNumber(name) || name == runRecordFileName())
            return true;
        for (int k = 1; k <= kSlotCount; ++k) {
            if (name == statementFileName(k))
                return true;
        }
        return false;
    });
}

// Names in the order people read them: runs of digits by their value (s1, s2, s10), the rest
// letter by letter, case aside. QCollator's numeric mode needs ICU's collation of the locale,
// which the C locale of a server does not give.
bool naturalLess(const QString& a, const QString& b)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            qsizetype ie = i;
            qsizetype je = j;
            while (ie < a.size() && a[ie].isDigit())
                ++ie;
            while (je < b.size() && b[je].isDigit())
                ++je;
            // Leading zeros aside, the longer run is the larger number.
            QStringView da = QStringView(a).sliced(i, ie - i);
            QStringView db = QStringView(b).sliced(j, je - j);
            while (da.size() > 1 && da.front() == u'0')
                da = da.sliced(1);
            while (db.size() > 1 && db.front() == u'0')
                db = db.sliced(1);
            if (da.size() != db.size())
                return da.size() < db.size();
            if (const int c = da.compare(db); c != 0)
                return c < 0;
            i = ie;
            j = je;
            continue;
        }
        const QChar ca = a[i].toCaseFolded();
        const QChar cb = b[j].toCaseFolded();
        if (ca != cb)
            return ca < cb;
        ++i;
        ++j;
    }
    if ((a.size() - i) != (b.size() - j))
        return a.size() - i < b.size() - j;
    return a < b;
}

struct Walk
{
    QString root;
    QList<RunFolder> found;
    QSet<QPair<quint64, quint64>> seen;
};

// Looks for run folders below folder; true when it found any (or listed one it could not read).
bool walk(Walk& w, const QString& folder, const QString& relative, int depth)
{
    QList<FolderEntry> entries;
    QString reason;
    if (!listFolder(folder, &entries, &reason)) {
        w.found.append(RunFolder{folder, shownName(folder), relative, w.root,
                                 RunFolder::Trouble::Unreadable, reason});
        return true;
    }
    if (holdsRunFiles(entries)) {
        w.found.append(
            RunFolder{folder, shownName(folder), relative, w.root, RunFolder::Trouble::None, {}});
        return true;
    }
    if (depth >= kMaxDepth)
        return false;
    bool any = false;
    for (const FolderEntry& e : std::as_const(entries)) {
        // Hidden folders (caches, settings) hold no runs.
        if (!e.folder || e.name.startsWith('.'))
            continue;
        const QString childRelative = relative.isEmpty() ? QString() : relative + u'/';
        if (!isValidName(e.name)) {
            w.found.append(RunFolder{QString(), shownName(folder) + u'/' + shownName(e.name),
                                     childRelative + shownName(e.name), w.root,
                                     RunFolder::Trouble::BadName,
                                     QStringLiteral("имя папки не в UTF-8")});
            any = true;
            continue;
        }
        const QString child = QDir(folder).filePath(QString::fromUtf8(e.name));
        // A linked folder is named as a link with its target's name: the run it leads to is
        // the target's, whose own name may be another student's.
        QString name = QString::fromUtf8(e.name);
        if (const QFileInfo info(child); info.isSymLink())
            name += QStringLiteral(" (ссылка на %1)")
                        .arg(shownName(QFileInfo(info.symLinkTarget()).fileName()));
        // A folder reached twice (a link to it, the same PATH given twice) is one run.
        if (const std::optional<FileIdentity> id = fileIdentity(child)) {
            const QPair<quint64, quint64> key{id->device, id->inode};
            if (w.seen.contains(key))
                continue;
            w.seen.insert(key);
        }
        const qsizetype before = w.found.size();
        const bool inside = walk(w, child, childRelative + name, depth + 1);
        any = inside || any;
        // A student's folder of the class folder itself with no run anywhere inside: listed,
        // so an absent log is seen, never a silent gap.
        if (!inside && depth == 0) {
            w.found.insert(before, RunFolder{child,
                                             shownName(child),
                                             childRelative + name,
                                             w.root,
                                             RunFolder::Trouble::None,
                                             {}});
            any = true;
        }
    }
    return any;
}

} // namespace

QList<RunFolder> runFolders(const QString& path)
{
    Walk w;
    w.root = path;
    if (const std::optional<FileIdentity> id = fileIdentity(path))
        w.seen.insert({id->device, id->inode});
    walk(w, QDir(path).path(), QString(), 0);
    QList<RunFolder>& runs = w.found;
    // The folder itself is the run: it is named by its own name.
    for (RunFolder& r : runs) {
        if (r.name.isEmpty())
            r.name = QFileInfo(QDir(path).absolutePath()).fileName();
    }
    // A trailing folder name that every run below a subfolder shares ("mechanics-test" of
    // /home/<account>/mechanics-test) tells no run apart. Folders listed without a run (an
    // account that never sat the exam) do not keep it.
    const auto nested = [](const RunFolder& r) { return r.name.contains(u'/'); };
    if (std::count_if(runs.begin(), runs.end(), nested) > 1) {
        const auto first = std::find_if(runs.begin(), runs.end(), nested);
        const QString last = first->name.section(u'/', -1);
        const bool shared = std::all_of(runs.begin(), runs.end(), [&](const RunFolder& r) {
            return !nested(r) || r.name.section(u'/', -1) == last;
        });
        if (shared) {
            for (RunFolder& r : runs) {
                if (nested(r))
                    r.name = r.name.section(u'/', 0, -2);
            }
        }
    }
    std::stable_sort(runs.begin(), runs.end(), [](const RunFolder& a, const RunFolder& b) {
        return naturalLess(a.name, b.name);
    });
    return runs;
}

QList<RunFolder> runFolders(const QStringList& paths)
{
    QList<RunFolder> all;
    QSet<QPair<quint64, quint64>> seen;
    for (const QString& path : paths) {
        for (RunFolder& r : runFolders(path)) {
            if (!r.path.isEmpty()) {
                if (const std::optional<FileIdentity> id = fileIdentity(r.path)) {
                    const QPair<quint64, quint64> key{id->device, id->inode};
                    if (seen.contains(key))
                        continue;
                    seen.insert(key);
                }
            }
            all.append(r);
        }
    }
    return all;
}

} // namespace mech::review
