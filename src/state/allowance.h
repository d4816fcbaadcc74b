// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace mech {

// The minutes a run is allowed are the administrator's: a system-wide INI file that only root
// can change (Qt's place for such files, under /etc/xdg/), read at every new start:
//
//   [exam]
//   minutes=90          every account's minutes (kDefaultTestMinutes without the file)
//   [extra]
//   ivanov=30           extra minutes of one account, added to those
//
// A file that anyone but root could have written (another owner, or writable by its group or
// by others, or in such a folder) is not believed: the run gets the default minutes and the
// student is told why. A teacher's try-out (--minutes N) takes its own minutes; the run is
// then witnessed as a try-out, which the review tells from a graded run.
inline constexpr char kSystemExamConfig[] = "/etc/xdg/mechanics-test/exam.conf";

struct Allowance
{
    int minutes = 0;
    // Where they came from, as the record and the journal say it: default, system, account
    // or tryout.
    QString from;
    // Why the system file was not believed (in Russian); empty when it was, or is absent.
    QString trouble;
};

// The minutes of a new run for the account: tryoutMinutes when not 0, else from the file at
// configPath, believed only when it and its folder belong to trustedOwner (root; a test gives
// its own account) and no one else may write them.
Allowance examAllowance(const QString& configPath, const QString& account, int tryoutMinutes,
                        uint trustedOwner = 0);

} // namespace mech
