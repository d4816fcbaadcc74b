// SPDX-License-Identifier: GPL-3.0-or-later
// Answer-key benchmark: mechanics-sheet writing the key of every combination of all ten
// problems, against a floor that writes the same lines from answers and solutions computed
// beforehand, formatting the numbers with std::to_chars. The two take turns (ABAB...); the
// ratio is taken pair by pair. The floor's bytes are compared with the program's, and with a
// reference key when one is given.
//   bench_key [pairs] [reference.csv]
#include "problems/registry.h"
#include "sheet/sheet.h"
#include "spread.h"
#include "state/params.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using namespace mech;
using mech::bench::Spread;
using mech::bench::spreadOf;

namespace {

struct Row
{
    qint32 answer = 0;
    std::string solution; // escaped, in UTF-8, without the quotes
};

std::string escaped(const QString& solution)
{
    QString text = solution;
    text.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    text.replace(QLatin1Char('\r'), QLatin1String("\\r"));
    text.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return text.toStdString();
}

// The floor: the same walk over the combinations, the numbers through to_chars, the solution
// copied, blocks of 64 KiB written.
bool writeFloor(const std::vector<std::vector<Row>>& rows, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    std::vector<char> block(1 << 17);
    size_t used = 0;
    bool ok = true;
    for (int p = 1; p <= problemCount(); ++p) {
        size_t i = 0;
        forEachCombination(p, [&](const ParamRow& row) {
            const Row& r = rows[p][i++];
            char* out = block.data() + used;
            const auto number = [&out](qint32 value) {
                out = std::to_chars(out, out + 11, value).ptr;
                *out++ = ',';
            };
            number(p);
            for (int c = 1; c <= 9; ++c)
                number(row[c]);
            number(r.answer);
            *out++ = '"';
            std::memcpy(out, r.solution.data(), r.solution.size());
            out += r.solution.size();
            *out++ = '"';
            *out++ = '\n';
            used = size_t(out - block.data());
            if (used >= (1 << 16)) {
                ok = ok && file.write(block.data(), qint64(used)) == qint64(used);
                used = 0;
            }
        });
    }
    ok = ok && file.write(block.data(), qint64(used)) == qint64(used);
    return ok && file.flush();
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int pairs = argc > 1 ? std::max(1, atoi(argv[1])) : 7;
    const QString reference = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    const QString sheet =
        QCoreApplication::applicationDirPath() + QStringLiteral("/../src/sheet/mechanics-sheet");
    QTemporaryDir dir;
    const QString keyPath = dir.filePath(QStringLiteral("key.csv"));
    const QString floorPath = dir.filePath(QStringLiteral("floor.csv"));

    // Answers and solutions for the floor, computed once and not timed.
    std::vector<std::vector<Row>> rows(std::size_t(problemCount()) + 1);
    for (int p = 1; p <= problemCount(); ++p) {
        sheet::AnswerCalculator calculator(p);
        forEachCombination(p, [&](const ParamRow& row) {
            Row r;
            QString solution;
            calculator.compute(row, r.answer, solution);
            r.solution = escaped(solution);
            rows[p].push_back(std::move(r));
        });
    }

    std::vector<double> keySeconds, floorSeconds, ratios;
    for (int i = 0; i < pairs + 1; ++i) {
        QElapsedTimer timer;
        timer.start();
        QProcess process;
        process.setWorkingDirectory(dir.path());
        process.start(sheet, {QStringLiteral("--problem"), QStringLiteral("all"),
                              QStringLiteral("--all"), QStringLiteral("--key"), keyPath});
        if (!process.waitForFinished(120000) || process.exitCode() != 0) {
            std::fprintf(stderr, "mechanics-sheet failed\n");
            return 1;
        }
        const double key = timer.nsecsElapsed() / 1e9;
        timer.restart();
        if (!writeFloor(rows, floorPath)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(floorPath));
            return 1;
        }
        const double floor = timer.nsecsElapsed() / 1e9;
        if (i == 0) { // the first pair warms the file cache; its bytes are checked
            const QByteArray bytes = readAll(keyPath);
            if (bytes != readAll(floorPath)) {
                std::fprintf(stderr, "the key differs from the floor's lines\n");
                return 1;
            }
            if (!reference.isEmpty() && bytes != readAll(reference)) {
                std::fprintf(stderr, "the key differs from %s\n", qPrintable(reference));
                return 1;
            }
            std::printf("key: %lld bytes, equal to the floor's%s\n",
                        static_cast<long long>(bytes.size()),
                        reference.isEmpty() ? "" : " and to the reference");
            continue;
        }
        keySeconds.push_back(key);
        floorSeconds.push_back(floor);
        ratios.push_back(key / floor);
    }
    const Spread key = spreadOf(keySeconds);
    const Spread floor = spreadOf(floorSeconds);
    const Spread ratio = spreadOf(ratios);
    std::printf("%-30s %8s %17s %8s\n", "", "median", "quartiles", "target");
    std::printf("%-30s %8.3f %8.3f-%-8.3f %8s\n", "mechanics-sheet --key, s", key.median, key.low,
                key.high, "1.000");
    std::printf("%-30s %8.3f %8.3f-%-8.3f\n", "to_chars floor, s", floor.median, floor.low,
                floor.high);
    std::printf("%-30s %8.2f %8.2f-%-8.2f %8s\n", "key / floor", ratio.median, ratio.low,
                ratio.high, "13");
    std::printf("targets: %s (%d pairs)\n",
                key.median <= 1.0 && ratio.median <= 13 ? "met" : "MISSED", pairs);
    return 0;
}
