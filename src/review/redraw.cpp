// SPDX-License-Identifier: GPL-3.0-or-later
#include "redraw.h"

#include "problems/variant.h"
#include "state/runrecord.h"

#include <QHash>
#include <QMutex>
#include <QRegularExpression>

#include <algorithm>
#include <functional>
#include <memory>

namespace mech::review {

SeedWindow seedWindow(int startSecond)
{
    const qint64 last = qint64(startSecond) * 1000 + 999;
    const qint64 first = std::max<qint64>(0, qint64(startSecond) * 1000 - 1000);
    return SeedWindow{quint32(first), quint32(last)};
}

namespace {

// Seeds worked on together, as one vector of the compiler's: the same steps for each.
constexpr int kLanes = 8;
typedef quint32 Lanes __attribute__((vector_size(kLanes * sizeof(quint32))));

// The variant numbers of the seeds first .. first + kLanes - 1 into out. Where the processor
// has AVX2 (GCC makes both versions and picks at run time) the eight go in one instruction each.
// The pick at run time needs the loader's indirect functions, which ELF systems have and
// Windows has not; there the default version alone is built.
#if defined(__GNUC__) && !defined(__clang__) && defined(__ELF__)
__attribute__((target_clones("avx2", "default")))
#endif
void variantNumbers(quint32 first, int* out)
{
    // std::seed_seq over the one seed word generates the twister's 624 words of state: two
    // passes over the words, each step mixing the words at k, k + p, k + q and k - 1.
    constexpr int n = 624;
    constexpr int t = 11;
    constexpr int p = (n - t) / 2;
    constexpr int q = p + t;
    Lanes b[n];
    Lanes seeds;
    for (int l = 0; l < kLanes; ++l)
        seeds[l] = first + quint32(l);
    for (Lanes& w : b)
        w = Lanes{} + 0x8b8b8b8bu;
    int kp = p;
    int kq = q;
    int km = n - 1;
    const auto step = [&kp, &kq, &km]() {
        kp = kp + 1 == n ? 0 : kp + 1;
        kq = kq + 1 == n ? 0 : kq + 1;
        km = km + 1 == n ? 0 : km + 1;
    };
    for (int k = 0; k < n; ++k, step()) {
        const Lanes x = b[k] ^ b[kp] ^ b[km];
        const Lanes r1 = 1664525u * (x ^ (x >> 27));
        // The first step adds the number of seed words, the second the seed itself.
        const Lanes r2 = k == 0 ? r1 + 1u : k == 1 ? r1 + 1u + seeds : r1 + quint32(k);
        b[kp] += r1;
        b[kq] += r2;
        b[k] = r2;
    }
    for (int i = 0; i < n; ++i, step()) {
        const Lanes x = b[i] + b[kp] + b[km];
        const Lanes r3 = 1566083941u * (x ^ (x >> 27));
        const Lanes r4 = r3 - quint32(i);
        b[kp] ^= r3;
        b[kq] ^= r4;
        b[i] = r4;
    }
    for (int l = 0; l < kLanes; ++l) {
        // The twister's first output: word 0 twisted with words 1 and 397, then tempered.
        const quint32 y = (b[0][l] & 0x80000000u) | (b[1][l] & 0x7fffffffu);
        quint32 x = b[397][l] ^ (y >> 1) ^ ((y & 1u) ? 0x9908b0dfu : 0u);
        x ^= x >> 11;
        x ^= (x << 7) & 0x9d2c5680u;
        x ^= (x << 15) & 0xefc60000u;
        x ^= x >> 18;
        // QRandomGenerator::bounded(89): the output scaled into 0 .. 88.
        out[l] = 10 + int((quint64(x) * 89u) >> 32);
    }
}

// The variant numbers of the eight seeds from block * 8, worked out once: runs of a class often
// start in the same second, and the windows of starts a second apart overlap.
using BlockNumbers = std::array<quint8, kLanes>;

BlockNumbers numbersOfBlock(quint32 block)
{
    static QMutex mutex;
    static QHash<quint32, BlockNumbers> cache;
    {
        const QMutexLocker lock(&mutex);
        if (const auto found = cache.constFind(block); found != cache.constEnd())
            return *found;
    }
    int out[kLanes];
    variantNumbers(block * kLanes, out);
    BlockNumbers numbers;
    for (int l = 0; l < kLanes; ++l)
        numbers[l] = quint8(out[l]);
    const QMutexLocker lock(&mutex);
    if (cache.size() > (1 << 20))
        cache.clear();
    cache.insert(block, numbers);
    return numbers;
}

} // namespace

int variantNumberOfSeed(quint32 seed)
{
    int out[kLanes];
    variantNumbers(seed, out);
    return out[0];
}

Draw drawOfSeed(quint32 seed, int protocol)
{
    RunRecord record;
    SeededRandom random(seed);
    drawVariant(record, random, protocol);
    Draw draw;
    draw.seed = seed;
    draw.protocol = protocol;
    draw.variant = record.variantNumber;
    for (int k = 1; k <= kSlotCount; ++k) {
        draw.problem[k] = record.slotProblem[k];
        draw.row[k] = record.variantParams[draw.problem[k]];
    }
    return draw;
}

QList<Draw> drawsOfVariant(SeedWindow window, int variant, int protocol,
                           const std::function<bool(const Draw&)>& enough)
{
    QList<Draw> draws;
    bool done = false;
    // From the last seed down: the seed was taken just before the start time was logged.
    for (qint64 block = window.last / kLanes; block >= qint64(window.first / kLanes) && !done;
         --block) {
        const BlockNumbers numbers = numbersOfBlock(quint32(block));
        for (int l = kLanes - 1; l >= 0; --l) {
            const quint32 seed = quint32(block) * kLanes + quint32(l);
            if (seed < window.first || seed > window.last || numbers[l] != variant)
                continue;
            draws.append(drawOfSeed(seed, protocol));
            done = (enough && enough(draws.last())) || done;
        }
    }
    return draws;
}

std::optional<int> secondsOfDay(const QString& time)
{
    static const QRegularExpression re(QStringLiteral("(\\d{1,2}):(\\d{2}):(\\d{2})"));
    const QRegularExpressionMatch m = re.match(time);
    if (!m.hasMatch())
        return std::nullopt;
    int h = m.captured(1).toInt();
    const bool pm = time.contains(QStringLiteral("PM"), Qt::CaseInsensitive);
    const bool am = time.contains(QStringLiteral("AM"), Qt::CaseInsensitive);
    if (pm && h < 12)
        h += 12;
    if (am && h == 12)
        h = 0;
    const int seconds = h * 3600 + m.captured(2).toInt() * 60 + m.captured(3).toInt();
    return seconds < 24 * 3600 ? std::optional<int>(seconds) : std::nullopt;
}

} // namespace mech::review
