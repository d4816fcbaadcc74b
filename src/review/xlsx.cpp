// SPDX-License-Identifier: GPL-3.0-or-later
#include "xlsx.h"

#include "problems/registry.h"
#include "review/redraw.h"
#include "review/report.h"

#include <QDate>
#include <QFile>
#include <QHash>
#include <QIODevice>
#include <QMap>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <algorithm>

namespace mech::review {

namespace {

// Writes cells row by row and keeps each column's widest text, to fit the widths at the end.
class SheetWriter
{
public:
    // The sheet belongs to its workbook, so a writer is of use only until workbook_close frees
    // them both.
    explicit SheetWriter(lxw_worksheet* sheet) : m_sheet(sheet) {}

    // Rows and columns count from 0. An empty value makes no cell and leaves the column's width
    // alone, so callers can pass an empty string for "nothing to show".
    void text(int row, int col, const QString& value, lxw_format* format = nullptr)
    {
        if (value.isEmpty())
            return;
        worksheet_write_string(m_sheet, lxw_row_t(row), lxw_col_t(col), value.toUtf8().constData(),
                               format);
        // Measured in UTF-16 units, not in the UTF-8 bytes handed to the library, which take two
        // for each Cyrillic letter and would make such columns twice too wide.
        fit(col, value.size());
    }
    // A number shown in a format: its width is that of the text shown, not of the number.
    void number(int row, int col, double value, lxw_format* format = nullptr,
                qsizetype shownWidth = 0)
    {
        worksheet_write_number(m_sheet, lxw_row_t(row), lxw_col_t(col), value, format);
        // Without a given width the default text of the number is measured, at most 8 characters:
        // 12 counts as 2, and 2/3, which reads 0.666667, as 8.
        fit(col,
            shownWidth > 0 ? shownWidth : std::min<qsizetype>(QString::number(value).size(), 8));
    }
    void number(int row, int col, const std::optional<qint32>& value)
    {
        // An int converts to double before it converts to an optional, so this calls the overload
        // above and not itself.
        if (value)
            number(row, col, *value);
    }
    // Widths in characters of the default font: Cyrillic letters are about as wide as Latin.
    void setWidths()
    {
        // Call after the last cell is written, since only widths gathered by then count. 10
        // characters give a width of 13; from 53 characters on the limit of 60 holds.
        for (int c = 0; c < m_widths.size(); ++c)
            worksheet_set_column(m_sheet, lxw_col_t(c), lxw_col_t(c),
                                 std::min(60.0, m_widths[c] * 1.1 + 2), nullptr);
    }

private:
    void fit(int col, qsizetype length)
    {
        // Columns may come in any order: those skipped over start at width 0 until a cell of
        // theirs is written.
        if (m_widths.size() <= col)
            m_widths.resize(col + 1, 0);
        m_widths[col] = std::max(m_widths[col], double(length));
    }
    lxw_worksheet* m_sheet;
    QList<double> m_widths;
};

QString flagCodesOf(const RunReview& run)
{
    // One code per flag in the order of run.flags, repeats included. A run without flags gives an
    // empty string, and so no cell.
    QStringList codes;
    for (const Flag& f : run.flags)
        codes.append(flagCodeName(f.code));
    return codes.join(u' ');
}

// The formats of the workbook's cells.
struct Formats
{
    // The workbook owns the formats: the pointers serve all of its sheets and are dead once it is
    // closed.
    lxw_format* bold = nullptr;
    lxw_format* percent = nullptr;
    lxw_format* decimal = nullptr;
    lxw_format* date = nullptr;     // a day, as the spreadsheet's dates
    lxw_format* time = nullptr;     // a time of day
    lxw_format* duration = nullptr; // hours, minutes and seconds taken
};

// A spreadsheet's day number: days since 30 December 1899.
double spreadsheetDay(const QDate& date)
{
    // 1 January 2024 gives 45292. Counting from 30 December makes up for the 29 February 1900 that
    // spreadsheets count though it never was, so the numbers agree with theirs from 1 March 1900
    // on.
    return double(QDate(1899, 12, 30).daysTo(date));
}

// The time of day the log wrote, as a time cell; as text when it does not read as one.
void timeCell(SheetWriter& w, int row, int col, const QString& text, const Formats& f)
{
    if (text.isEmpty())
        return;
    // A time cell holds a fraction of a day: 09:30:00 is 34200 seconds, about 0.396. The width
    // comes from the log's text, which is close to what the cell shows.
    const std::optional<int> seconds = secondsOfDay(text);
    if (seconds)
        w.number(row, col, *seconds / 86400.0, f.time, text.size());
    else
        w.text(row, col, text);
}

// The mean, median, lowest and highest of a column's numbers, under the runs.
void summaryRows(SheetWriter& w, int firstRow, int labelCol,
                 const QList<std::pair<int, QList<double>>>& columns, lxw_format* bold,
                 const QHash<int, lxw_format*>& formats)
{
    // The order must match that of results below: both are indexed by the same r.
    const QString labels[] = {QStringLiteral("Среднее"), QStringLiteral("Медиана"),
                              QStringLiteral("Наименьшее"), QStringLiteral("Наибольшее")};
    for (int r = 0; r < 4; ++r)
        w.text(firstRow + r, labelCol, labels[r], bold);
    for (const auto& [col, given] : columns) {
        // A column without numbers gets no summary: the mean would divide by zero, and first() and
        // last() need an element.
        if (given.isEmpty())
            continue;
        // Sorted in a copy, as the caller's list is const. The order serves the median and both
        // extremes.
        QList<double> values = given;
        std::sort(values.begin(), values.end());
        double sum = 0;
        for (double v : values)
            sum += v;
        const qsizetype mid = values.size() / 2;
        // For 4, 7, 9, 10 mid is 2 and the median (7 + 9) / 2 = 8; for three values mid is 1, the
        // middle one itself.
        const double median =
            values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2.0;
        const double results[] = {sum / values.size(), median, values.first(), values.last()};
        for (int r = 0; r < 4; ++r)
            w.number(firstRow + r, col, results[r], formats.value(col, nullptr));
    }
}

// The order here is a contract with runRow, which counts its columns along without looking at the
// names: a column added or moved here must be added or moved there. runsSheet finds some columns
// by their exact heading, so a heading changed here must change there too.
QStringList runsSheetHead(const ReportOptions& options)
{
    QStringList head{QStringLiteral("Группа"),  QStringLiteral("Работа"), QStringLiteral("Дата"),
                     QStringLiteral("Вариант"), QStringLiteral("Начало"), QStringLiteral("Конец")};
    for (int k = 1; k <= kSlotCount; ++k) {
        head << QStringLiteral("Задача %1: № в банке").arg(k)
             << QStringLiteral("Задача %1: попыток").arg(k)
             << QStringLiteral("Задача %1: баллов").arg(k);
    }
    head << QStringLiteral("Сумма") << QStringLiteral("Отметки") << QStringLiteral("Коды отметок")
         << QStringLiteral("Засчитан журнал") << QStringLiteral("Запусков")
         << QStringLiteral("Папка") << QStringLiteral("Студент") << QStringLiteral("Учётная запись")
         << QStringLiteral("Отведено минут") << QStringLiteral("Затрачено")
         << QStringLiteral("Продолжен") << QStringLiteral("Как закончен")
         << QStringLiteral("Подгруппа") << QStringLiteral("Копия");
    // Kept last: runsSheet takes the final column for the marks, and the other columns stay in
    // place whether or not marks are asked for.
    if (options.marks)
        head << QStringLiteral("Оценка");
    return head;
}

// The numbers of the columns the summary rows sum up, by column, and the format of each.
struct CountedColumns
{
    QMap<int, QList<double>> values;
    QHash<int, lxw_format*> formats;
};

// One run's row of the sheet "Работы", in the order of runsSheetHead.
void runRow(SheetWriter& w, int row, const RunReview& run, const QString& name, const Formats& f,
            const ReportOptions& options, CountedColumns& counted)
{
    // Writes a cell and keeps its number for the summary rows. A missing value does neither, so it
    // does not weigh as a zero: 8, nothing, 10 have the mean 9. Numbers written with w.number
    // directly are shown but not summed up.
    const auto count = [&](int col, const std::optional<double>& value,
                           lxw_format* format = nullptr) {
        if (!value)
            return;
        w.number(row, col, *value, format);
        counted.values[col].append(*value);
        // Remembered so that the summary under the column is shown like its cells, a mean duration
        // as a duration.
        if (format)
            counted.formats.insert(col, format);
    };
    // Must advance once for each heading, also where the cell stays empty; that is why the
    // increments stand outside the conditions.
    int c = 0;
    w.text(row, c++, run.group);
    w.text(row, c++, name);
    // The day as a date cell: sorted and filtered as dates, shown in the reader's locale.
    if (runDateFromRecord(run) || run.modified) {
        const QDate day = QDate::fromString(runDate(run), Qt::ISODate);
        // Width 10 is that of a date like 01.01.2024; the bare day number would be measured as 5.
        if (day.isValid())
            w.number(row, c, spreadsheetDay(day), f.date, 10);
    }
    ++c;
    if (run.log.variant)
        w.number(row, c, *run.log.variant);
    ++c;
    timeCell(w, row, c++, run.log.start, f);
    // A log that was not closed has no end to show, so the cell stays empty.
    timeCell(w, row, c++, run.log.closed ? run.log.end : QString(), f);
    for (int k = 1; k <= kSlotCount; ++k) {
        // Slots are numbered from 1, and the index is the slot number itself.
        const SlotReview& s = run.slots[k];
        if (s.problem)
            w.number(row, c, s.problem);
        ++c;
        // A run without a log read has nothing to count: the cell stays empty.
        if (run.read)
            w.number(row, c, s.attempts);
        ++c;
        count(c++, s.points ? std::optional<double>(*s.points) : std::nullopt);
    }
    count(c++, run.total ? std::optional<double>(*run.total) : std::nullopt);
    w.text(row, c++, flagWords(run));
    w.text(row, c++, flagCodesOf(run));
    // counted is an index into attempts; a negative one means that no attempt is counted.
    w.text(row, c++, run.counted >= 0 ? run.attempts[run.counted].fileName : QString());
    w.number(row, c++, double(run.attempts.size()));
    w.text(row, c++, run.folder);
    w.text(row, c++, run.record ? run.record->fullName : QString());
    w.text(row, c++, run.record ? run.record->account : QString());
    const RunTiming timing = runTiming(run);
    count(c++,
          timing.minutesAllowed ? std::optional<double>(*timing.minutesAllowed) : std::nullopt);
    // Seconds become a fraction of a day: 5400 give 0.0625, shown as 1:30:00.
    count(c++,
          timing.secondsTaken ? std::optional<double>(*timing.secondsTaken / 86400.0)
                              : std::nullopt,
          f.duration);
    // For a run that was not read neither "да" nor "нет" would be true, so the cell stays empty.
    if (run.read)
        w.text(row, c, timing.continued ? QStringLiteral("да") : QStringLiteral("нет"));
    ++c;
    w.text(row, c++, endingWords(timing.ending));
    const QStringList groups = groupsOf(run);
    w.text(row, c++, groups.isEmpty() ? QString() : groups.last());
    w.text(row, c++, copyNote(run));
    if (options.marks) {
        const std::optional<int> mark = markOf(run, *options.marks);
        count(c++, mark ? std::optional<double>(*mark) : std::nullopt);
    }
}

void runsSheet(lxw_workbook* book, const QList<RunReview>& runs, const Formats& f,
               const ReportOptions& options)
{
    lxw_worksheet* sheet = workbook_add_worksheet(book, "Работы");
    SheetWriter w(sheet);
    const QStringList head = runsSheetHead(options);
    for (int c = 0; c < head.size(); ++c)
        w.text(0, c, head[c], f.bold);
    worksheet_freeze_panes(sheet, 1, 0);
    // Parallel to runs: names[i] belongs to runs[i], so both must keep the same order.
    const QStringList names = shownRunNames(runs);
    CountedColumns counted;
    int row = 1;
    for (qsizetype i = 0; i < runs.size(); ++i)
        runRow(w, row++, runs[i], names[i], f, options, counted);
    // Minutes allowed are a setting, not a result: no summary of them.
    QList<std::pair<int, QList<double>>> columns;
    // Looked up by heading, because the column's place depends on kSlotCount.
    const int minutesCol = int(head.indexOf(QStringLiteral("Отведено минут")));
    for (auto it = counted.values.cbegin(); it != counted.values.cend(); ++it) {
        if (it.key() != minutesCol)
            columns.append({it.key(), it.value()});
    }
    QHash<int, lxw_format*>& summaryFormats = counted.formats;
    // Points and marks get two decimals in the summary only, since a mean or median of whole
    // numbers need not be whole; the runs' own cells were already written without a format.
    summaryFormats.insert(int(head.indexOf(QStringLiteral("Сумма"))), f.decimal);
    for (int k = 1; k <= kSlotCount; ++k)
        summaryFormats.insert(int(head.indexOf(QStringLiteral("Задача %1: баллов").arg(k))),
                              f.decimal);
    if (options.marks)
        summaryFormats.insert(int(head.size() - 1), f.decimal);
    // One row is left blank: three runs fill rows 1 to 3, row is then 4 and the summary starts at
    // 5. Its labels stand in column 1, under the runs' names. Without runs the labels would stand
    // alone.
    if (!runs.isEmpty())
        summaryRows(w, row + 1, 1, columns, f.bold, summaryFormats);
    w.setWidths();
}

// A row per folder level above the runs: the subtotals a teacher reads per class and room.
void groupsSheet(lxw_workbook* book, const QList<RunReview>& runs, const Formats& f,
                 const ReportOptions& options)
{
    lxw_worksheet* sheet = workbook_add_worksheet(book, "Группы");
    SheetWriter w(sheet);
    QStringList head{QStringLiteral("Группа"),       QStringLiteral("Уровень"),
                     QStringLiteral("Работ"),        QStringLiteral("С суммой"),
                     QStringLiteral("Средний балл"), QStringLiteral("Медиана"),
                     QStringLiteral("Наименьшая"),   QStringLiteral("Наибольшая")};
    if (options.marks) {
        // These fall in columns 8 to 11, which the loop over the marks below relies on.
        head << QStringLiteral("Оценок «5»") << QStringLiteral("Оценок «4»")
             << QStringLiteral("Оценок «3»") << QStringLiteral("Оценок «2»");
    }
    for (int c = 0; c < head.size(); ++c)
        w.text(0, c, head[c], f.bold);
    worksheet_freeze_panes(sheet, 1, 0);
    // The outer groups before the inner ones, each as the grade sheet lists it.
    QList<RunGroup> groups = runGroups(runs);
    // Ordered by the first run of each group, then by depth: a class holding runs 0 to 9 comes
    // before its room with runs 0 to 4, and the room starting at run 5 follows. Every group must
    // have a member, or first() fails.
    std::stable_sort(groups.begin(), groups.end(), [](const RunGroup& a, const RunGroup& b) {
        return a.members.first() != b.members.first() ? a.members.first() < b.members.first()
                                                      : a.depth < b.depth;
    });
    int row = 1;
    for (const RunGroup& group : std::as_const(groups)) {
        QList<RunReview> members;
        // Members are indexes into runs, so runs must be the same list, in the same order, that
        // runGroups was given.
        for (int i : group.members)
            members.append(runs[i]);
        const ClassStats stats = classStats(members);
        w.text(row, 0, group.path);
        w.number(row, 1, group.depth + 1);
        w.number(row, 2, stats.runs);
        w.number(row, 3, stats.scored);
        // Without a scored run there is no mean or extreme; blank cells keep that apart from a
        // real zero.
        if (stats.scored > 0) {
            w.number(row, 4, stats.mean, f.decimal);
            w.number(row, 5, stats.median, f.decimal);
            w.number(row, 6, stats.lowest);
            w.number(row, 7, stats.highest);
        }
        if (options.marks) {
            const std::array<int, 6> counts = markCounts(members, *options.marks);
            // counts is indexed by the mark itself: mark 5 goes to column 8, mark 2 to column 11.
            for (int mark = 5; mark >= 2; --mark)
                w.number(row, 8 + (5 - mark), counts[size_t(mark)]);
        }
        ++row;
    }
    w.setWidths();
}

void problemsSheet(lxw_workbook* book, const QList<RunReview>& runs, const Formats& f)
{
    lxw_format* bold = f.bold;
    lxw_format* percent = f.percent;
    lxw_format* decimal = f.decimal;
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
    for (int k = 1; k <= kSlotCount; ++k) {
        // The rows come from the registry, not from the runs, so a problem nobody opened is still
        // listed, with 0 runs.
        for (int p : slotAlternatives(k)) {
            const ProblemStats& ps = stats.problems[p];
            w.number(row, 0, p);
            w.text(row, 1, windowTraits(p).caption.trimmed());
            w.number(row, 2, k);
            w.number(row, 3, ps.runs);
            // Shares and means over no runs say nothing, so their cells stay blank.
            if (ps.runs > 0) {
                w.number(row, 4, ps.rightShare, percent);
                w.number(row, 5, ps.meanAttempts, decimal);
                w.number(row, 6, ps.meanPoints, decimal);
            }
            // Checked apart from the run count: the index may be missing for a problem that was
            // opened.
            if (ps.discrimination)
                w.number(row, 7, *ps.discrimination, decimal);
            ++row;
        }
    }
    w.setWidths();
}

} // namespace

bool writeXlsxReport(const QList<RunReview>& runs, QIODevice& device, const ReportOptions& options)
{
    // The library writes to a file name only: the workbook is made in a private folder and its
    // bytes copied to the device, which writes the output whole like every other.
    QTemporaryDir folder;
    // The folder and all in it are removed when this object goes out of scope, on each way out of
    // the function.
    if (!folder.isValid())
        return false;
    const QString path = folder.filePath(QStringLiteral("report.xlsx"));
    // Zeroed, so the library's constant-memory mode stays off. summaryRows needs that: it fills
    // column after column and so returns to earlier rows, which that mode does not allow.
    lxw_workbook_options bookOptions{};
    // A named variable, because bookOptions holds only a pointer into its bytes.
    const QByteArray tmp = QFile::encodeName(folder.path());
    bookOptions.tmpdir = const_cast<char*>(tmp.constData());
    lxw_workbook* book = workbook_new_opt(QFile::encodeName(path).constData(), &bookOptions);
    if (!book)
        return false;
    Formats f;
    f.bold = workbook_add_format(book);
    format_set_bold(f.bold);
    format_set_text_wrap(f.bold);
    f.percent = workbook_add_format(book);
    format_set_num_format(f.percent, "0%");
    f.decimal = workbook_add_format(book);
    format_set_num_format(f.decimal, "0.00");
    f.date = workbook_add_format(book);
    format_set_num_format_index(f.date, 14); // the reader's own short date
    f.time = workbook_add_format(book);
    format_set_num_format(f.time, "hh:mm:ss");
    f.duration = workbook_add_format(book);
    // The brackets let hours run past 24: 1.0625 days show as 25:30:00, where plain h would show
    // 1:30:00.
    format_set_num_format(f.duration, "[h]:mm:ss");
    // The order of these calls is the order of the tabs.
    runsSheet(book, runs, f, options);
    groupsSheet(book, runs, f, options);
    problemsSheet(book, runs, f);
    // The library writes the file only here, so it cannot be read back earlier. The call also
    // frees the book with its sheets and formats, even on failure: f must not be used after it,
    // and a return added before it would leave the book unfreed.
    if (workbook_close(book) != LXW_NO_ERROR)
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    // A device that takes fewer bytes than given counts as a failure. On every earlier false the
    // device has not been touched.
    return !bytes.isEmpty() && device.write(bytes) == bytes.size();
}

} // namespace mech::review
