// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "state/params.h"

#include <QList>
#include <QString>

#include <array>
#include <functional>
#include <optional>

namespace mech::review {

// The exam seeds its generator with the milliseconds since midnight just before it writes the
// start time into the log (QRandomGenerator over std::seed_seq and the Mersenne twister), so the
// seed of a run lies between a second before the logged start second and its end. Drawing the
// variant again from each of those seeds finds the run's own problems and rows.

// The seeds a start time of day (in seconds since midnight) allows.
struct SeedWindow
{
    quint32 first = 0;
    quint32 last = 0;
};
SeedWindow seedWindow(int startSecond);

// The variant number the draw from this seed gives, computed from the generator's first output
// alone (without making the whole generator): the same as drawVariant's, about twenty times
// faster, which matters when two thousand seeds are tried per attempt. Every protocol so far
// takes the variant number from that first output.
int variantNumberOfSeed(quint32 seed);

// A whole draw of one protocol: the problem of each slot and its row (entries 0 unused).
struct Draw
{
    quint32 seed = 0;
    int protocol = kDrawProtocol;
    int variant = 0;
    PerSlot<int> problem{};
    PerSlot<ParamRow> row{};
};
// The protocol must be one the registry knows (isKnownDrawProtocol).
Draw drawOfSeed(quint32 seed, int protocol);

// The draws of the seeds in the window whose variant number is the given one, from the last
// seed down. When enough says a draw settles it, the search ends there.
QList<Draw> drawsOfVariant(SeedWindow window, int variant, int protocol,
                           const std::function<bool(const Draw&)>& enough = {});

// The time of day a log writes ("9:05:07", "09:05:07 PM") in seconds since midnight.
std::optional<int> secondsOfDay(const QString& time);

} // namespace mech::review
