// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "state/params.h"

#include <QByteArray>
#include <QString>

namespace mech::review {

// What the exam computes for one problem and row: answer, solution and the statement file's
// bytes (Windows-1251, CR LF).
struct RowFacts
{
    qint32 answer = 0;
    QString solution;
    QByteArray statement;
};

// Problem p's facts for the row. Rows repeat across a class, across the candidate draws of one
// run and across the rows a statement is read back into, so each is worked out once per
// process; safe to call from the threads that review runs.
RowFacts rowFacts(int p, const ParamRow& row);

} // namespace mech::review
