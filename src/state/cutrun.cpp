// SPDX-License-Identifier: GPL-3.0-or-later
#include "cutrun.h"

#include "platform/regularfile.h"
#include "platform/runfiles.h"
#include "state/logformat.h"
#include "text/cp1251.h"

namespace mech {

namespace {

// The log is never larger than this for a run of any length a student can type in (an answer
// line is under 60 bytes); a larger file is no log of a cut run.
constexpr qsizetype kLogMaxBytes = 1024 * 1024;

// Nothing for text that is no number or lies outside 0..high, so a valid 0 stays distinct from a
// failure: "255" with high 255 gives 255, "256" gives nothing.
std::optional<int> smallNumber(const QString& digits, int high)
{
    bool ok = false;
    const int n = digits.toInt(&ok);
    if (!ok || n < 0 || n > high)
        return std::nullopt;
    return n;
}

} // namespace

// All or nothing: one unfit line refuses the whole log. Position decides the first two kinds,
// header then start; after them answers and continuation lines may mix. The closing lines match
// neither, which is how a finished log is refused.
std::optional<CutRunLog> parseCutRunLog(const QByteArray& bytes)
{
    // The line end check also refuses an empty log and one whose last line was cut while being
    // written.
    if (bytes.size() > kLogMaxBytes || !bytes.endsWith("\r\n"))
        return std::nullopt;
    QList<QByteArray> lines = bytes.split('\n');
    lines.removeLast(); // after the last line end
    CutRunLog log;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QByteArray raw = lines[i];
        if (!raw.endsWith('\r'))
            return std::nullopt;
        raw.chop(1);
        // A NUL or other control byte is no line of ours.
        for (const char b : raw) {
            // Without the cast, Cyrillic bytes (above 0x7F) would be negative where char is signed
            // and count as control bytes. A carriage return inside the line is refused here too.
            if (static_cast<unsigned char>(b) < 0x20)
                return std::nullopt;
        }
        const QString line = decodeCp1251(raw);
        if (i == 0) {
            const std::optional<QString> variant = parseHeaderLine(line);
            const std::optional<int> n = variant ? smallNumber(*variant, 999) : std::nullopt;
            if (!n)
                return std::nullopt;
            log.variant = *n;
        } else if (i == 1) {
            const std::optional<QString> time = parseStartLine(line);
            if (!time)
                return std::nullopt;
            log.startTime = *time;
        } else if (const std::optional<AnswerFields> answer = parseAnswerLine(line)) {
            const std::optional<int> serial = smallNumber(answer->serial, 255);
            const std::optional<int> slot = smallNumber(answer->slot, 5);
            // smallNumber lets 0 through, but slots start at 1.
            if (!serial || !slot || *slot < 1)
                return std::nullopt;
            // Repeated answers to one slot are all kept, in log order.
            log.answers.append({*serial, *slot, answer->text});
        } else if (!parseContinuedLine(line)) {
            return std::nullopt;
        }
    }
    // A lone header line passes the loop but has no start time.
    if (lines.size() < 2)
        return std::nullopt;
    return log;
}

// *whyNot is written only once the log has parsed as a cut run's, so a caller can tell "no cut
// run" from "cut run with an unusable record" by whether it was filled.
std::optional<CutRun> findCutRun(QString* whyNot)
{
    if (entryKind(testLogName()) != EntryKind::Regular)
        return std::nullopt;
    QByteArray bytes;
    if (!readRegularFile(testLogName(), &bytes))
        return std::nullopt;
    const std::optional<CutRunLog> log = parseCutRunLog(bytes);
    if (!log)
        return std::nullopt;
    QString why;
    if (entryKind(runRecordFileName()) == EntryKind::Missing) {
        why = QStringLiteral("записи о тесте \"%1\" нет").arg(runRecordFileName());
    } else {
        QString error;
        // The record is returned without being compared with the log; cutRunDisagreement does
        // that.
        if (const std::optional<RunInfo> info = readRunRecordFile(runRecordFileName(), &error))
            return CutRun{*info, *log};
        why = QStringLiteral("запись о тесте \"%1\" не прочитать: %2")
                  .arg(runRecordFileName(), error);
    }
    if (whyNot)
        *whyNot = why;
    return std::nullopt;
}

// The variant is compared first, so when both differ only the variant is reported. Start times
// must match as text, character for character.
QString cutRunDisagreement(const CutRun& cut)
{
    if (cut.log.variant != cut.info.variant)
        return QStringLiteral("в записи о тесте \"%1\" вариант %2, в протоколе - %3")
            .arg(runRecordFileName())
            .arg(cut.info.variant)
            .arg(cut.log.variant);
    if (cut.log.startTime != cut.info.logStart)
        return QStringLiteral("в записи о тесте \"%1\" начало в %2, в протоколе - в %3")
            .arg(runRecordFileName(), cut.info.logStart, cut.log.startTime);
    return {};
}

} // namespace mech
