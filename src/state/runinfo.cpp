// SPDX-License-Identifier: GPL-3.0-or-later
#include "runinfo.h"

#include "platform/regularfile.h"

#include <QFileInfo>
#include <QHash>
#include <QList>

#include <cerrno>

namespace mech {

namespace {

const QString kGroup = QStringLiteral("[run]");

// Writes text as one quoted value that unquoted() turns back into the same text. Line ends must be
// escaped because parseRunInfo splits the bytes into lines before it looks at any quotes.
QString quoted(const QString& text)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        // Only the backslash is added here; the character itself follows through the last branch
        // below, so a"b is written as "a\"b".
        if (c == u'"' || c == u'\\')
            out += u'\\';
        if (c == u'\n')
            out += QStringLiteral("\\n");
        else if (c == u'\r')
            out += QStringLiteral("\\r");
        else if (c == u'\t')
            out += QStringLiteral("\\t");
        else
            out += c;
    }
    return out + u'"';
}

// A value as written: a quoted text (its escapes undone) or a bare word.
std::optional<QString> unquoted(const QString& value)
{
    if (!value.startsWith(u'"'))
        return value.trimmed();
    QString out;
    for (qsizetype i = 1; i < value.size(); ++i) {
        const QChar c = value[i];
        // An unescaped quote ends the text, and only blanks may follow it: "ab" gives ab, while
        // "ab"c is malformed.
        if (c == u'"')
            return value.mid(i + 1).trimmed().isEmpty() ? std::optional<QString>(out)
                                                        : std::nullopt;
        if (c != u'\\') {
            out += c;
            continue;
        }
        // The backslash was the last character, so there is nothing to escape and no closing quote
        // either.
        if (++i == value.size())
            return std::nullopt;
        switch (value[i].unicode()) {
        case u'n':
            out += u'\n';
            break;
        case u'r':
            out += u'\r';
            break;
        case u't':
            out += u'\t';
            break;
        // Covers the escaped quote and backslash, and leaves any other escaped character as
        // itself, without its backslash.
        default:
            out += value[i];
        }
    }
    // The text ran out before a closing quote, as in a line cut short.
    return std::nullopt;
}

// A whole decimal number within low and high, both included; empty text, trailing letters and
// overflow give nothing.
std::optional<qint64> number(const QString& text, qint64 low, qint64 high)
{
    bool ok = false;
    const qint64 n = text.toLongLong(&ok);
    if (!ok || n < low || n > high)
        return std::nullopt;
    return n;
}

} // namespace

// The fixed keys come first and are written even when their text is empty; the optional ones
// follow only when they are set. The keys that parseRunInfo requires are all among the fixed ones,
// so a key added to its list must be written here as well.
QByteArray runInfoBytes(const RunInfo& info)
{
    // The start is converted to a fixed offset so that its text ends in that offset, such as
    // +03:00. A plain local time would be written without one and would be read back in the zone
    // of the reading computer.
    const QList<std::pair<const char*, QString>> fields = {
        {"version", quoted(info.version)},
        {"started",
         info.started.toOffsetFromUtc(info.started.offsetFromUtc()).toString(Qt::ISODateWithMs)},
        {"zone", quoted(info.zone)},
        {"logStart", quoted(info.logStart)},
        {"variant", QString::number(info.variant)},
        {"seed", QString::number(info.seed)},
        {"draw", QString::number(info.drawProtocol)},
        {"minutes", QString::number(info.minutes)},
        {"account", quoted(info.account)},
        {"name", quoted(info.fullName)},
        {"host", quoted(info.host)},
    };
    QList<std::pair<const char*, QString>> optional;
    if (!info.runId.isEmpty())
        optional.append({"run", info.runId});
    if (!info.minutesFrom.isEmpty())
        optional.append({"minutesFrom", info.minutesFrom});
    if (!info.witnessTrouble.isEmpty())
        optional.append({"witness", quoted(info.witnessTrouble)});
    if (!info.finish.isEmpty())
        optional.append({"finish", info.finish});
    if (!info.finishTime.isEmpty())
        optional.append({"finishTime", quoted(info.finishTime)});
    if (info.closed)
        optional.append({"closed", QStringLiteral("true")});
    QString text = kGroup + u'\n';
    for (const auto& [key, value] : fields + optional)
        text += QString::fromLatin1(key) + u'=' + value + u'\n';
    return text.toUtf8();
}

// Collects the keys of the [run] group first, then checks and converts them. Unknown keys are
// ignored, and an optional key that is missing leaves its field empty.
std::optional<RunInfo> parseRunInfo(const QByteArray& bytes)
{
    const QString text = QString::fromUtf8(bytes);
    // Decoding puts this character in place of bytes that are not valid UTF-8, so its presence
    // refuses the whole record rather than letting a garbled name through.
    if (text.contains(QChar::ReplacementCharacter))
        return std::nullopt;
    QHash<QString, QString> values;
    bool inGroup = false;
    for (QString line : text.split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            // Any other heading switches reading off until [run] comes again.
            inGroup = line == kGroup;
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        // Lines outside the group, without an equals sign or with nothing before it are skipped,
        // not treated as errors.
        if (!inGroup || eq <= 0)
            continue;
        const std::optional<QString> value = unquoted(line.mid(eq + 1).trimmed());
        // A badly quoted value refuses the record even when its key is unknown or optional.
        if (!value)
            return std::nullopt;
        // A key given twice keeps its last value.
        values.insert(line.left(eq).trimmed(), *value);
    }
    // Only presence is checked here; the started, variant, seed and minutes values are checked
    // further down.
    for (const char* key : {"version", "started", "logStart", "variant", "seed", "minutes"}) {
        if (!values.contains(QString::fromLatin1(key)))
            return std::nullopt;
    }
    RunInfo info;
    info.version = values.value(QStringLiteral("version"));
    info.started =
        QDateTime::fromString(values.value(QStringLiteral("started")), Qt::ISODateWithMs);
    info.zone = values.value(QStringLiteral("zone"));
    info.logStart = values.value(QStringLiteral("logStart"));
    info.account = values.value(QStringLiteral("account"));
    info.fullName = values.value(QStringLiteral("name"));
    info.host = values.value(QStringLiteral("host"));
    // A run id of any other form is no id: the run is then found in the journal by its folder.
    if (isRunId(values.value(QStringLiteral("run"))))
        info.runId = values.value(QStringLiteral("run"));
    info.minutesFrom = values.value(QStringLiteral("minutesFrom"));
    info.witnessTrouble = values.value(QStringLiteral("witness"));
    info.finish = values.value(QStringLiteral("finish"));
    info.finishTime = values.value(QStringLiteral("finishTime"));
    info.closed = values.value(QStringLiteral("closed")) == QLatin1String("true");
    // The limits make the narrowing casts below lossless: the seed fills at most 32 bits, and the
    // minutes run from 1 to 1440, one day.
    const auto variant = number(values.value(QStringLiteral("variant")), 0, 999);
    const auto seed = number(values.value(QStringLiteral("seed")), 0, 0xFFFFFFFFLL);
    const auto minutes = number(values.value(QStringLiteral("minutes")), 1, 24 * 60);
    if (!info.started.isValid() || !variant || !seed || !minutes)
        return std::nullopt;
    info.variant = int(*variant);
    info.seed = quint32(*seed);
    info.minutes = int(*minutes);
    // Records written before the draw had a protocol number were all drawn with the first.
    const QString draw = values.value(QStringLiteral("draw"));
    // A missing key and a bad one differ: no draw gives 1, while draw=abc or draw=1000 gives 0.
    const auto protocol = draw.isEmpty() ? std::optional<qint64>(1) : number(draw, 1, 999);
    info.drawProtocol = protocol ? int(*protocol) : 0;
    return info;
}

std::optional<RunInfo> readRunRecordFile(const QString& path, QString* error)
{
    // The size first: only a regular file is asked, and a huge one is no record of ours.
    if (entryKind(path) == EntryKind::Regular && QFileInfo(path).size() > kRunInfoMaxBytes) {
        if (error)
            *error = fileErrorReason(EFBIG);
        return std::nullopt;
    }
    QByteArray bytes;
    if (!readRegularFile(path, &bytes, error))
        return std::nullopt;
    // The file may have grown since its size was asked, so the limit is applied again to what was
    // read.
    std::optional<RunInfo> info = parseRunInfo(bytes.left(kRunInfoMaxBytes));
    if (!info && error)
        *error = QStringLiteral("запись о тесте повреждена");
    return info;
}

bool writeRunRecordFile(const QString& path, const RunInfo& info, QString* error)
{
    // The steps stop at the first failure, and the record counts as written only once sync has
    // succeeded.
    RegularFile file;
    const bool ok = file.create(path) && file.append(runInfoBytes(info)) && file.sync();
    // The reason is taken before the file is closed and removed below.
    if (!ok && error)
        *error = file.errorString();
    // The file is open only if create succeeded, so a path that could not be created is not
    // removed here.
    if (!ok && file.isOpen()) {
        // A record cut short is no record: nothing is left to be taken for one.
        file.close();
        removeRegularFile(path);
    }
    return ok;
}

bool replaceRunRecordFile(const QString& path, const RunInfo& info, QString* error)
{
    // The temporary name is in the same folder, hence on the same file system, which a rename
    // needs to swap the record in one step.
    const QString temporary = path + QStringLiteral(".new");
    if (!writeRunRecordFile(temporary, info, error))
        return false;
    if (renameEntry(temporary, path, error))
        return true;
    // The rename failed, so the old record still stands under its name and only the new copy is
    // dropped.
    removeRegularFile(temporary);
    return false;
}

bool isRunId(const QString& text)
{
    if (text.size() != 32)
        return false;
    for (const QChar c : text) {
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f')))
            return false;
    }
    return true;
}

} // namespace mech
