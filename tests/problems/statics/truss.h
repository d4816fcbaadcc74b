// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointF>
#include <QtGlobal>

#include <cmath>
#include <utility>
#include <vector>

namespace mech::test {

// A plane pin-jointed truss in metres, y up, solved by the balance of every joint: a method
// independent of the sections the problem uses.
struct Truss
{
    std::vector<QPointF> nodes;                   // node i at index i - 1
    std::vector<std::pair<int, int>> bars;        // bar j at index j - 1
    std::vector<std::pair<int, QPointF>> support; // node and direction of each reaction
    std::vector<std::pair<int, QPointF>> loads;   // node and force, kN
};

// The bar forces, tension positive.
inline std::vector<double> barForces(const Truss& t)
{
    const size_t n = 2 * t.nodes.size();
    Q_ASSERT(t.bars.size() + t.support.size() == n);
    std::vector<std::vector<double>> m(n, std::vector<double>(n + 1, 0.0));
    for (size_t j = 0; j < t.bars.size(); ++j) {
        const auto [a, b] = t.bars[j];
        QPointF d = t.nodes[b - 1] - t.nodes[a - 1];
        d /= std::hypot(d.x(), d.y());
        // A bar in tension pulls each of its ends towards the other.
        m[2 * (a - 1)][j] += d.x();
        m[2 * (a - 1) + 1][j] += d.y();
        m[2 * (b - 1)][j] -= d.x();
        m[2 * (b - 1) + 1][j] -= d.y();
    }
    for (size_t r = 0; r < t.support.size(); ++r) {
        const auto [node, d] = t.support[r];
        m[2 * (node - 1)][t.bars.size() + r] += d.x();
        m[2 * (node - 1) + 1][t.bars.size() + r] += d.y();
    }
    for (const auto& [node, f] : t.loads) {
        m[2 * (node - 1)][n] -= f.x();
        m[2 * (node - 1) + 1][n] -= f.y();
    }
    for (size_t col = 0; col < n; ++col) {
        size_t pivot = col;
        for (size_t row = col + 1; row < n; ++row) {
            if (std::abs(m[row][col]) > std::abs(m[pivot][col]))
                pivot = row;
        }
        std::swap(m[col], m[pivot]);
        Q_ASSERT(std::abs(m[col][col]) > 1e-9);
        for (size_t row = 0; row < n; ++row) {
            if (row == col)
                continue;
            const double k = m[row][col] / m[col][col];
            for (size_t c = col; c <= n; ++c)
                m[row][c] -= k * m[col][c];
        }
    }
    std::vector<double> forces;
    for (size_t j = 0; j < t.bars.size(); ++j)
        forces.push_back(m[j][n] / m[j][j]);
    return forces;
}

} // namespace mech::test
