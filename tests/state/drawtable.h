// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Draws of the exam's first protocol, recorded once from the ten problems' registry: each run
// reviewed later is drawn again from its seed, so these must never change. A draw is written
// as its variant number, the problems of the slots, then each problem's row with column
// values 1, 2, 3 ... as the letters a, b, c ...
#include "problems/registry.h"
#include "problems/variant.h"
#include "state/runrecord.h"

#include <QByteArray>
#include <QCryptographicHash>

namespace mech::drawtable {

struct Recorded
{
    quint32 seed;
    const char* draw;
};

// clang-format off
inline constexpr Recorded kDraws[] = {
    {0, "41 1,3,9,7,8 daaabbaab babccabbb daababbaa abacbbbab abahaeaba aaelabbaa ddfcdeaaa aabcadbba dbbaaacab bcbccbeba"},
    {1, "27 2,4,9,10,8 baabbabab aabacbaab ccaeeabbb dbcbbabba bbadcdbba aacabbabb bgbdcgaaa ccddccbba ababcabba bcadabbba"},
    {2, "64 2,4,9,7,6 ebaabaaba abbdcabaa adeaababb acadbcbab abbebdbbb aadnabbba ccbbdeabb bbcbcabaa bbbccaaab aaaeabaab"},
    {12345, "60 2,4,9,7,6 bbabbbabb bbaaeabaa adeebabba bcabcdbab abbdcfbba abddaabaa hceaadacb cbbdbdbab dbaacadaa bbaccbbaa"},
    {36000123, "29 1,3,9,7,8 abbabbaba aabaaaabb ddcdabbaa bcbaccaba aabgcgaaa aacpbaaab hgccahbba bdbaaaaab accaaaaab ccbbabcaa"},
    {43199999, "50 2,4,9,7,6 gaaabbaba abbbeaaba caacdabba bbcbacaab bbadadaaa abelbbaaa gahfhgabb ccdabcabb daccbaeba accdabdaa"},
    {86399999, "90 1,4,5,7,6 dbbbbaaba aaaaebbab babdbbabb abcbbcbbb bbbfcebab aaesaaabb caheebaaa cdcabbbab ecbcaadba cacfcadbb"},
};

// SHA-1 of the draws of 50000 seeds from the first, each draw followed by a line end: the
// first seconds of the day, ten in the morning and the last seconds before midnight (the
// seed is the milliseconds since midnight).
struct RecordedBlock
{
    quint32 first;
    const char* sha1;
};
inline constexpr quint32 kBlockSeeds = 50000;
inline constexpr RecordedBlock kBlocks[] = {
    {0, "35be5baaa86f3523c9a411170065dbde95c2e849"},
    {50000, "7c2878e73bece800a807ff00878555fcd0a14c16"},
    {36000000, "7c9c4a1dfe1ae6ffe4742171bcbc953f1aed63c1"},
    {86300000, "2e96f4590398f34b1814fca5668dd4af8997ac3d"},
    {86350000, "4dd5ba4bd3e3f534d70665ae41c5d4cd7f50ebe0"},
};
// clang-format on

// The first protocol's draw of a seed in the form above, over the problems it draws.
inline QByteArray drawText(quint32 seed)
{
    RunRecord record;
    SeededRandom random(seed);
    drawVariant(record, random, 1);
    QByteArray text = QByteArray::number(record.variantNumber) + ' ';
    for (int k = 1; k <= kSlotCount; ++k)
        text += QByteArray::number(record.slotProblem[k]) + (k < kSlotCount ? "," : "");
    for (int p = 1; p <= problemCount(); ++p) {
        if (problemEntry(p).drawnSince > 1)
            continue;
        text += ' ';
        for (int c = 1; c <= kParamColumns; ++c)
            text += char('a' + record.variantParams[p][c] - 1);
    }
    return text;
}

inline QByteArray blockSha1(quint32 first)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (quint32 seed = first; seed < first + kBlockSeeds; ++seed) {
        hash.addData(drawText(seed));
        hash.addData("\n");
    }
    return hash.result().toHex();
}

} // namespace mech::drawtable
