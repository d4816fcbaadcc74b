// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "state/params.h"

#include <QByteArrayView>
#include <QList>
#include <QString>

#include <memory>

namespace mech {
class Problem;
}

namespace mech::review {

// One parameter row of a problem with what the exam computes from it.
struct RowOutcome
{
    ParamRow row{};
    qint32 answer = 0;
    QString solution;
};

// What a statement file says about its slot: the problem (0 when neither of the slot's two gives
// these bytes) and every parameter row that gives exactly these bytes. Columns that the problem
// does not read stay 1; where the configuration leaves a read column unused (problem 10's
// figure kinds) it stays 1 too, as it changes neither the figure nor the answer.
struct SlotIdentity
{
    int problem = 0;
    QList<RowOutcome> rows;
};

// The row as the review lists it: the columns the problem does not read, and those its
// configuration leaves unused, set to 1.
ParamRow normaliseRow(int problem, ParamRow row);

// Runs the statement generator backwards: reads the numbers out of the statement, lists only
// the parameter rows consistent with them, regenerates each one's statement and keeps those
// whose bytes are exactly these.
SlotIdentity identifyStatement(int slot, QByteArrayView statement);

// The lines of a statement as its file holds them, joined the way the exam writes them.
QString joinStatement(const QStringList& lines);

// The text a reader sees in an RTF statement: control words and braces removed.
QString statementPlainText(const QString& rtf);

} // namespace mech::review
