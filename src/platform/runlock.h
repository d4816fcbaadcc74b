// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <sys/types.h>

namespace mech {

// One run of the exam per working folder: a lock file beside log.txt, held from the start to
// the end of the run.
//
// The lock names the computer three ways: its host name, its machine ID (/etc/machine-id,
// which images cloned onto many computers share) and the ID of its boot. A lock of this
// computer (same host name and machine ID) from an earlier boot, or naming a process that is
// gone, was left by a run that ended (a crash, a kill) and is taken over at once. A lock of
// another computer (homes on a network share) names a process that cannot be asked from here:
// it is taken over once the run it keeps is certainly over, that is when the lock is older
// than the time its run had left when the lock was written, plus a margin for the review and
// the closing. That time comes from the locked run's own start and minutes, which the lock
// holds (describeRun), each read in the clock of the computer that wrote them; the lock's age
// is measured in the folder's own clock (the file system's times), so no difference between
// the two computers' clocks enters. A lock dated further ahead of the folder's clock than its
// run could last is no lock of a run going on.
//
// The file, in UTF-8, one field a line:
//   4242                                  the process
//   mechanics-test                        the program
//   lab-pc-07                             the host name
//   3d1219c7c4c5404aaa1f6d2a48adfda4      the machine ID
//   29388340-c975-451d-8365-6ae7eaf068b1  the boot ID
//   2026-12-17T08:00:01.250Z              when the lock was written (that computer's clock)
//   2026-12-17T08:00:00.000Z              when its run started (the same clock), once known
//   40                                    the run's minutes, once known
// A lock of an older version has the first three lines only.
class RunLock
{
public:
    enum class State
    {
        Held,       // this run holds the folder
        Busy,       // another run of the exam in this folder holds it (see owner())
        Unavailable // the folder takes no lock file (see unavailableReason())
    };

    // Who holds a busy folder, as the lock file says.
    struct Owner
    {
        QString host;      // empty when the lock names no computer
        QDateTime started; // when its run (or, without one named, the lock) started
        bool otherHost = false;
        // How long after started the folder can be taken over from another computer.
        qint64 takeoverSeconds = 0;
    };

    // The lock file runLockName() in the working folder. A lock from another computer that
    // names no run (an older version's) is taken over once it is older than
    // longestRunSeconds; 0 never takes such a lock over.
    explicit RunLock(qint64 longestRunSeconds = 0);
    explicit RunLock(const QString& path, qint64 longestRunSeconds = 0);
    RunLock(const RunLock&) = delete;
    RunLock& operator=(const RunLock&) = delete;
    ~RunLock();

    // Takes the lock without waiting.
    State acquire();
    // Gives the folder free: the lock file goes, when it is still this run's.
    void release();
    // Writes the held lock again with the run it keeps: its start (this computer's clock) and
    // its allowed minutes. False when the lock is not held or the file refused the write.
    bool describeRun(const QDateTime& started, int minutes);

    // After Busy: the run that holds the folder.
    const Owner& owner() const { return m_owner; }
    // After Unavailable: why the lock file cannot be made, in words the student reads.
    const QString& unavailableReason() const { return m_reason; }

    // True when the lock file at this path belongs to a run that may still be going: its
    // process lives on this computer, it names another computer (whose processes cannot be
    // asked from here), or it is too new to name its process yet. Reads the lock and changes
    // nothing, so the review can ask it of a folder it must not write into.
    static bool heldByLiveRun(const QString& path);

private:
    bool writeContent(const QByteArray& content);
    State takeOver(dev_t device, ino_t inode);

    QString m_path;
    qint64 m_longestRunSeconds = 0;
    int m_fd = -1;
    QByteArray m_identity; // the first lines: process, program, computer
    Owner m_owner;
    QString m_reason;
};

// How long after a run's time is up its lock still keeps another computer out: the review and
// the closing take their time.
inline constexpr int kLockMarginMinutes = 20;

} // namespace mech
