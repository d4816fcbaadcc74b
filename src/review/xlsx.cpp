// SPDX-License-Identifier: GPL-3.0-or-later
#include "xlsx.h"

#include "problems/registry.h"
#include "review/report.h"

#include <QFile>
#include <QIODevice>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <algorithm>

namespace mech::review {

namespace {

// Writes cells row by row and keeps each column's widest text, to fit the widths at the end.
class SheetWriter
{
public:
    explicit SheetWriter(lxw_worksheet* sheet) : m_sheet(sheet) {}

    void text(int row, int col, const QString& value, lxw_format* format = nullptr)
    {
        if (value.isEmpty())
            return;
        worksheet_write_string(m_sheet, lxw_row_t(row), lxw_col_t(col), value.toUtf8().constData(),
                               format);
        fit(col, value.size());
    }
    void number(int row, int col, double value, lxw_format* format = nullptr)
    {
        worksheet_write_number(m_sheet, lxw_row_t(row), lxw_col_t(col), value, format);
        fit(col, QString::number(value).size());
    }
    void number(int row, int col, const std::optional<qint32>& value)
    {
        if (value)
            number(row, col, *value);
    }
    // Widths in characters of the default font: Cyrillic letters are about as wide as Latin.
    void setWidths()
    {
        for (int c = 0; c < m_widths.size(); ++c)
            worksheet_set_column(m_sheet, lxw_col_t(c), lxw_col_t(c),
                                 std::min(60.0, m_widths[c] * 1.1 + 2), nullptr);
    }

private:
    void fit(int col, qsizetype length)
    {
        if (m_widths.size() <= col)
            m_widths.resize(col + 1, 0);
        m_widths[col] = std::max(m_widths[col], double(length));
    }
    lxw_worksheet* m_sheet;
    QList<double> m_widths;
};

QString flagCodesOf(const RunReview& run)
{
    QStringList codes;
    for (const Flag& f : run.flags)
        codes.append(flagCodeName(f.code));
    return codes.join(u' ');
}

void runsSheet(lxw_workbook* book, const QList<RunReview>& runs, lxw_format* bold)
{
    lxw_worksheet* sheet = workbook_add_worksheet(book, "Работы");
    SheetWriter w(sheet);
    QStringList head{QStringLiteral("Группа"),  QStringLiteral("Работа"), QStringLiteral("Дата"),
                     QStringLiteral("Вариант"), QStringLiteral("Начало"), QStringLiteral("Конец")};
    for (int k = 1; k <= 5; ++k) {
        head << QStringLiteral("Задача %1: № в банке").arg(k)
             << QStringLiteral("Задача %1: попыток").arg(k)
             << QStringLiteral("Задача %1: баллов").arg(k);
    }
    head << QStringLiteral("Сумма") << QStringLiteral("Отметки") << QStringLiteral("Коды отметок")
         << QStringLiteral("Засчитан журнал") << QStringLiteral("Запусков")
         << QStringLiteral("Папка") << QStringLiteral("Студент")
         << QStringLiteral("Учётная запись");
    for (int c = 0; c < head.size(); ++c)
        w.text(0, c, head[c], bold);
    worksheet_freeze_panes(sheet, 1, 0);
    int row = 1;
    for (const RunReview& run : runs) {
        int c = 0;
        w.text(row, c++, run.group);
        w.text(row, c++, run.name);
        w.text(row, c++, runDate(run));
        if (run.log.variant)
            w.number(row, c, *run.log.variant);
        ++c;
        w.text(row, c++, run.log.start);
        w.text(row, c++, run.log.closed ? run.log.end : QString());
        for (int k = 1; k <= 5; ++k) {
            const SlotReview& s = run.slots[k];
            if (s.problem)
                w.number(row, c, s.problem);
            ++c;
            w.number(row, c++, s.attempts);
            w.number(row, c++, s.points);
        }
        w.number(row, c++, run.total);
        w.text(row, c++, flagWords(run));
        w.text(row, c++, flagCodesOf(run));
        w.text(row, c++, run.counted >= 0 ? run.attempts[run.counted].fileName : QString());
        w.number(row, c++, double(run.attempts.size()));
        w.text(row, c++, run.folder);
        w.text(row, c++, run.record ? run.record->fullName : QString());
        w.text(row, c++, run.record ? run.record->account : QString());
        ++row;
    }
    w.setWidths();
}

void problemsSheet(lxw_workbook* book, const QList<RunReview>& runs, lxw_format* bold,
                   lxw_format* percent, lxw_format* decimal)
{
    lxw_worksheet* sheet = workbook_add_worksheet(book, "Задачи");
    SheetWriter w(sheet);
    const QStringList head{
        QStringLiteral("№ в банке"),        QStringLiteral("Задача"),
        QStringLiteral("Номер в тесте"),    QStringLiteral("Открывали"),
        QStringLiteral("Решили верно"),     QStringLiteral("Попыток в среднем"),
        QStringLiteral("Баллов в среднем"), QStringLiteral("Индекс дискриминации")};
    for (int c = 0; c < head.size(); ++c)
        w.text(0, c, head[c], bold);
    worksheet_freeze_panes(sheet, 1, 0);
    const ClassStats stats = classStats(runs);
    int row = 1;
    for (int k = 1; k <= 5; ++k) {
        for (int p : slotAlternatives(k)) {
            const ProblemStats& ps = stats.problems[p];
            w.number(row, 0, p);
            w.text(row, 1, windowTraits(p).caption.trimmed());
            w.number(row, 2, k);
            w.number(row, 3, ps.runs);
            if (ps.runs > 0) {
                w.number(row, 4, ps.rightShare, percent);
                w.number(row, 5, ps.meanAttempts, decimal);
                w.number(row, 6, ps.meanPoints, decimal);
            }
            if (ps.discrimination)
                w.number(row, 7, *ps.discrimination, decimal);
            ++row;
        }
    }
    w.setWidths();
}

} // namespace

bool writeXlsxReport(const QList<RunReview>& runs, QIODevice& device)
{
    // The library writes to a file name only: the workbook is made in a private folder and its
    // bytes copied to the device, which writes the output whole like every other.
    QTemporaryDir folder;
    if (!folder.isValid())
        return false;
    const QString path = folder.filePath(QStringLiteral("report.xlsx"));
    lxw_workbook_options options{};
    const QByteArray tmp = QFile::encodeName(folder.path());
    options.tmpdir = const_cast<char*>(tmp.constData());
    lxw_workbook* book = workbook_new_opt(QFile::encodeName(path).constData(), &options);
    if (!book)
        return false;
    lxw_format* bold = workbook_add_format(book);
    format_set_bold(bold);
    format_set_text_wrap(bold);
    lxw_format* percent = workbook_add_format(book);
    format_set_num_format(percent, "0%");
    lxw_format* decimal = workbook_add_format(book);
    format_set_num_format(decimal, "0.00");
    runsSheet(book, runs, bold);
    problemsSheet(book, runs, bold, percent, decimal);
    if (workbook_close(book) != LXW_NO_ERROR)
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    return !bytes.isEmpty() && device.write(bytes) == bytes.size();
}

} // namespace mech::review
