// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "state/params.h"

#include <QList>
#include <QString>

#include <array>
#include <cstddef>

namespace mech {

// The values each column may take; a column the problem does not read holds only 1.
using Choices = std::array<QList<quint8>, kParamColumns + 1>;

// More candidate rows than this means the numbers told too little; no statement of the
// problems comes near it.
inline constexpr qsizetype kMaxCandidates = 4096;

// The parameter rows a statement can come from, narrowed column by column as the numbers read
// out of the statement pin them: the inverse of a problem's statement builder. Each problem's
// unit narrows with its own constants, beside the builder it inverts.
class ParamNarrowing
{
public:
    // Every row the ranges allow over the columns read; the other columns hold only 1.
    ParamNarrowing(const std::array<quint8, kParamColumns + 1>& ranges, const QList<int>& columns)
        : m_ranges(ranges)
    {
        for (int c = 1; c <= 9; ++c)
            m_choices[c] = {1};
        for (int c : columns) {
            m_choices[c].clear();
            for (int v = 1; v <= ranges[c]; ++v)
                m_choices[c].append(static_cast<quint8>(v));
        }
    }

    // Column c has the value v, if v is within its range; otherwise no row fits.
    void pin(int c, qint64 v)
    {
        if (v >= 1 && v <= m_ranges[c])
            m_choices[c] = {static_cast<quint8>(v)};
        else
            m_choices[c].clear();
    }
    // Column c has the value num / den, when that is whole.
    void pinQuotient(int c, qint64 num, qint64 den)
    {
        if (den != 0 && num % den == 0)
            pin(c, num / den);
        else
            m_choices[c].clear();
    }
    // Column c keeps only the values for which keep is true.
    template <typename F> void keepIf(int c, F keep)
    {
        QList<quint8> kept;
        for (quint8 v : m_choices[c]) {
            if (keep(v))
                kept.append(v);
        }
        m_choices[c] = kept;
    }
    void nothing()
    {
        for (int c = 1; c <= 9; ++c)
            m_choices[c].clear();
    }

    // Every row the choices allow, up to the limit.
    QList<ParamRow> rows() const
    {
        qsizetype count = 1;
        for (int c = 1; c <= 9; ++c) {
            count *= m_choices[c].size();
            if (count == 0 || count > kMaxCandidates)
                return {};
        }
        QList<ParamRow> rows;
        rows.reserve(count);
        std::array<qsizetype, 10> at{};
        while (true) {
            ParamRow row{};
            for (int c = 1; c <= 9; ++c)
                row[c] = m_choices[c][at[c]];
            rows.append(row);
            int c = 9;
            while (c >= 1 && ++at[c] == m_choices[c].size()) {
                at[c] = 0;
                --c;
            }
            if (c < 1)
                return rows;
        }
    }

private:
    std::array<quint8, kParamColumns + 1> m_ranges;
    Choices m_choices;
};

// The integers that follow an "=" in the statement's text, in order (blanks after the sign
// and a minus sign are allowed; "0.6" gives 0).
inline QList<qint64> numbersAfterEquals(const QString& text)
{
    QList<qint64> numbers;
    for (qsizetype i = text.indexOf(u'='); i >= 0; i = text.indexOf(u'=', i + 1)) {
        qsizetype j = i + 1;
        while (j < text.size() && text[j] == u' ')
            ++j;
        bool negative = false;
        if (j < text.size() && text[j] == u'-') {
            negative = true;
            ++j;
        }
        qint64 value = 0;
        qsizetype digits = 0;
        while (j < text.size() && text[j].isDigit() && text[j].unicode() < 128 && digits < 12) {
            value = value * 10 + (text[j].unicode() - u'0');
            ++j;
            ++digits;
        }
        if (digits > 0)
            numbers.append(negative ? -value : value);
    }
    return numbers;
}

// The number after "в стержне ": the bar the truss problems ask about; -1 if none.
inline qint64 askedBar(const QString& text)
{
    const QString marker = QStringLiteral("в стержне ");
    const qsizetype at = text.indexOf(marker);
    if (at < 0)
        return -1;
    qint64 value = 0;
    qsizetype digits = 0;
    for (qsizetype j = at + marker.size();
         j < text.size() && text[j].unicode() >= u'0' && text[j].unicode() <= u'9' && digits < 6;
         ++j, ++digits)
        value = value * 10 + (text[j].unicode() - u'0');
    return digits > 0 ? value : -1;
}

// The index i >= 1 with table[i] == value (entry 0 unused); -1 when there is none.
template <std::size_t N> qint64 indexIn(const std::array<int, N>& table, qint64 value)
{
    for (std::size_t i = 1; i < N; ++i) {
        if (table[i] == value)
            return static_cast<qint64>(i);
    }
    return -1;
}

// What a statement tells: its text as a reader sees it and the integers after its "=" signs,
// in order.
struct StatementNumbers
{
    QString text;
    QList<qint64> e;
    // True when the statement has at least count numbers; otherwise no row fits.
    bool need(qsizetype count, ParamNarrowing& n) const
    {
        if (e.size() < count)
            n.nothing();
        return e.size() >= count;
    }
};

} // namespace mech
