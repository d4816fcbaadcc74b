// SPDX-License-Identifier: GPL-3.0-or-later
#include "runlog.h"

#include "state/logformat.h"
#include "text/cp1251.h"

#include <QStringDecoder>

#include <algorithm>
#include <utility>

namespace mech::review {

namespace {

// One row per flag, in the order of FlagCode; every output reads its names, words and meanings
// from here, and the review reads from here which flags keep a run from its total.
constexpr FlagInfo kFlags[] = {
    {FlagCode::NotClosed, QLatin1StringView("not-closed"), u"не закрыт",
     u"нет завершающих строк: программа прервана или не закрыта", false},
    {FlagCode::CutLine, QLatin1StringView("cut-line"), u"строка оборвана",
     u"последняя строка оборвана: запись прервалась на ней", false},
    {FlagCode::ForeignBytes, QLatin1StringView("foreign-bytes"), u"посторонние байты",
     u"в журнале посторонние байты (нулевые или управляющие)", false},
    {FlagCode::NotText, QLatin1StringView("not-text"), u"не текст 1251",
     u"журнал не является текстом в кодировке Windows-1251", true},
    {FlagCode::Converted, QLatin1StringView("converted"), u"пересохранён",
     u"журнал пересохранён другой программой (в UTF-8 или с концами строк LF), а тест пишет "
     u"Windows-1251 с CR LF: прочитан, но это уже не тот файл, что записал тест",
     false},
    {FlagCode::TooLarge, QLatin1StringView("too-large"), u"слишком велик",
     u"журнал слишком велик, прочитано только его начало", false},
    {FlagCode::NoHeader, QLatin1StringView("no-header"), u"нет заголовка",
     u"журнал не начинается с заголовка варианта", false},
    {FlagCode::SecondHeader, QLatin1StringView("second-header"), u"второй заголовок",
     u"второй заголовок внутри журнала: в один файл писали две копии программы", false},
    {FlagCode::SerialOrder, QLatin1StringView("serial-order"), u"номера не по порядку",
     u"номера ответов идут не по порядку", false},
    {FlagCode::SlotOutOfRange, QLatin1StringView("bad-slot"), u"задача вне 1–5",
     u"ответ на задачу с номером вне 1–5", false},
    {FlagCode::OddLine, QLatin1StringView("odd-line"), u"странная строка",
     u"непонятная или не на своём месте строка журнала", false},
    {FlagCode::BadAnswer, QLatin1StringView("bad-answer"), u"ответ не число",
     u"ответ, который программа не могла принять (не целое число)", false},
    {FlagCode::Restarted, QLatin1StringView("restarted"), u"перезапуск", u"тест запускался заново",
     false},
    {FlagCode::Mismatch, QLatin1StringView("mismatch"), u"журнал и условия расходятся",
     u"журнал и файл условия не согласуются", false},
    {FlagCode::UnknownStatement, QLatin1StringView("unknown-statement"), u"условие не узнано",
     u"файл условия не даёт ни одна строка параметров задачи", false},
    {FlagCode::UnknownAnswer, QLatin1StringView("unknown-answer"), u"ответ неизвестен",
     u"правильный ответ задачи установить нельзя", true},
    {FlagCode::Unreadable, QLatin1StringView("unreadable"), u"не читается", u"журнал не читается",
     true},
    {FlagCode::Running, QLatin1StringView("running"), u"тест идёт",
     u"тест ещё идёт: работа не проверяется, пока программа не закрыта", true},
    {FlagCode::BadName, QLatin1StringView("bad-name"), u"имя не UTF-8",
     u"имя папки не в UTF-8: папку не открыть по имени, переименуйте её", true},
    {FlagCode::NoLog, QLatin1StringView("no-log"), u"нет журнала",
     u"в папке нет журнала log.txt (нет никакого или только прежние)", true},
    {FlagCode::VariantMismatch, QLatin1StringView("variant-mismatch"), u"вариант изменён",
     u"номер варианта не тот, что выпадает по времени начала", false},
    {FlagCode::StatementMismatch, QLatin1StringView("statement-mismatch"), u"условие изменено",
     u"файл условия не тот, что дал розыгрыш варианта", false},
    {FlagCode::SolutionMismatch, QLatin1StringView("solution-mismatch"), u"решение изменено",
     u"решение в журнале не то, что дал розыгрыш варианта", false},
    {FlagCode::TimeOrder, QLatin1StringView("time-order"), u"время не по порядку",
     u"время ответов идёт назад или выходит за время теста", false},
    {FlagCode::AfterEnd, QLatin1StringView("after-end"), u"строки после конца",
     u"строки после завершающих строк (не засчитываются)", false},
    {FlagCode::Copy, QLatin1StringView("copy"), u"копия", u"та же работа, что в другой папке",
     false},
    {FlagCode::RecordMismatch, QLatin1StringView("record-mismatch"), u"запись не сходится",
     u"запись о запуске (run.ini) не сходится с журналом: другое время начала, вариант или зерно "
     u"розыгрыша",
     false},
    {FlagCode::FileTrouble, QLatin1StringView("file-trouble"), u"файл не читается",
     u"файл теста не читается (на его месте канал, устройство, папка или файл без прав)", false},
    {FlagCode::Older, QLatin1StringView("older"), u"раньше даты",
     u"тест начат раньше указанной даты (--since): показан, но не оценивается", true},
    {FlagCode::ZoneChanged, QLatin1StringView("zone-changed"), u"сменился пояс",
     u"часовой пояс или часы изменились между запусками одного теста", false},
    {FlagCode::UnknownDraw, QLatin1StringView("unknown-draw"), u"неизвестный розыгрыш",
     u"запись о тесте называет способ розыгрыша варианта, которого эта версия не знает: вариант "
     u"не восстановить, не оценивается",
     true},
    {FlagCode::NoWitness, QLatin1StringView("no-witness"), u"нет в системном журнале",
     u"в системном журнале нет такого теста, а в журнале теста есть ответы: не оценивается", true},
    {FlagCode::JournalOnly, QLatin1StringView("journal-only"), u"только в системном журнале",
     u"тест есть только в системном журнале (папки с ним нет): оценён по системному журналу",
     false},
    {FlagCode::TryOut, QLatin1StringView("tryout"), u"пробный запуск",
     u"пробный запуск преподавателя (минуты заданы при запуске): не оценивается", true},
    {FlagCode::WitnessStart, QLatin1StringView("witness-start"), u"начало не то",
     u"начало, учётная запись или компьютер не те, что в системном журнале", false},
    {FlagCode::SeedChanged, QLatin1StringView("seed"), u"зерно изменено",
     u"зерно розыгрыша или вариант не те, что в системном журнале", false},
    {FlagCode::MinutesChanged, QLatin1StringView("minutes"), u"минуты изменены",
     u"минуты теста не те, что в системном журнале", false},
    {FlagCode::AnswerAdded, QLatin1StringView("answer-added"), u"ответ добавлен",
     u"в журнале теста ответ, которого программа не принимала", false},
    {FlagCode::AnswerRemoved, QLatin1StringView("answer-removed"), u"ответ удалён",
     u"принятый программой ответ удалён из журнала теста", false},
    {FlagCode::AnswerChanged, QLatin1StringView("answer-changed"), u"ответ изменён",
     u"ответ в журнале теста изменён (задача, текст или время)", false},
    {FlagCode::AfterFinish, QLatin1StringView("after-finish"), u"ответ после конца",
     u"ответы приняты после завершения или конца времени (не засчитываются)", false},
    {FlagCode::DiskRefused, QLatin1StringView("disk-refused"), u"диск не принял ответ",
     u"диск был полон: программа держала ответ, пока не освободится место; он записан позже "
     u"или есть только в системном журнале (засчитан по нему)",
     false},
};

constexpr bool tableFollowsCodes()
{
    int c = 0;
    for (const FlagInfo& info : kFlags) {
        if (static_cast<int>(info.code) != c++)
            return false;
    }
    return c == static_cast<int>(kLastFlagCode) + 1;
}
static_assert(tableFollowsCodes(), "one row per flag, in the order of FlagCode");

} // namespace

const FlagInfo& flagInfo(FlagCode code)
{
    return kFlags[static_cast<int>(code)];
}

QList<FlagInfo> flagTable()
{
    return QList<FlagInfo>(std::begin(kFlags), std::end(kFlags));
}

QString flagCodeName(FlagCode code)
{
    return flagInfo(code).name.toString();
}

QString flagWord(FlagCode code)
{
    return flagInfo(code).word.toString();
}

QString flagText(const Flag& flag)
{
    const QString meaning = flagInfo(flag.code).meaning.toString();
    return flag.detail.isEmpty() ? meaning : meaning + QStringLiteral(" (") + flag.detail + u')';
}

QList<QPair<QString, QString>> flagGlossary()
{
    QList<QPair<QString, QString>> list;
    for (const FlagInfo& info : kFlags)
        list.append({info.name.toString(), info.meaning.toString()});
    return list;
}

bool withholdsTotal(const QList<Flag>& flags)
{
    return std::any_of(flags.begin(), flags.end(),
                       [](const Flag& f) { return flagInfo(f.code).withholdsTotal; });
}

bool RunLog::hasFlag(FlagCode code) const
{
    for (const Flag& f : flags) {
        if (f.code == code)
            return true;
    }
    return false;
}

void RunLog::addFlag(FlagCode code, const QString& detail)
{
    // One flag per kind: the first occurrence says where.
    if (!hasFlag(code))
        flags.append(Flag{code, detail});
}

namespace {

// The bytes no line of a log holds: control bytes other than CR and LF, DEL, and the byte the
// code page leaves undefined (in UTF-8 a byte inside a letter, so not counted there). A table,
// as every byte of the log is looked up.
struct ForeignBytes
{
    std::array<unsigned char, 256> inCp1251{};
    std::array<unsigned char, 256> inUtf8{};
};

constexpr ForeignBytes makeForeignBytes()
{
    ForeignBytes table;
    for (int b = 0; b < 256; ++b) {
        const bool control = (b < 0x20 && b != '\r' && b != '\n') || b == 0x7F;
        table.inUtf8[b] = control ? 1 : 0;
        table.inCp1251[b] = control || b == 0x98 ? 1 : 0;
    }
    return table;
}

constexpr ForeignBytes kForeignBytes = makeForeignBytes();

// Decodes Windows-1251 bytes into `out` and counts the foreign bytes among them, in one pass.
qsizetype decodeCountingForeign(QByteArrayView bytes, QChar* out)
{
    const std::array<char16_t, 256>& chars = cp1251Chars();
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    qsizetype foreign = 0;
    for (qsizetype i = 0, n = bytes.size(); i < n; ++i) {
        out[i] = QChar(chars[in[i]]);
        foreign += kForeignBytes.inCp1251[in[i]];
    }
    return foreign;
}

qsizetype countForeignUtf8(QByteArrayView bytes)
{
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    qsizetype foreign = 0;
    for (qsizetype i = 0, n = bytes.size(); i < n; ++i)
        foreign += kForeignBytes.inUtf8[in[i]];
    return foreign;
}

} // namespace

namespace {

// The parse stage.

constexpr QByteArrayView kUtf8Mark = "\xEF\xBB\xBF";

// Text that an editor saved as UTF-8: valid UTF-8 with a Russian letter (or the mark some
// editors put first). Russian text in Windows-1251 is never valid UTF-8: in UTF-8 a byte from
// 0xC0 up is always followed by one below it, and in Windows-1251 those are the letters А-я, two
// of which stand side by side in any Russian word.
bool isEditorsUtf8(QByteArrayView bytes)
{
    if (!bytes.isValidUtf8())
        return false;
    // A letter of the Russian alphabet, U+0401 and U+0410-U+0451, is 0xD0 or 0xD1 and one more.
    return bytes.startsWith(kUtf8Mark) || bytes.contains('\xD0') || bytes.contains('\xD1');
}

// The text of a line from the log's bytes, in the log's encoding.
QString lineText(const ParsedLog& parsed, QByteArrayView bytes, const LogLine& line)
{
    QByteArrayView raw = bytes.sliced(line.from, line.length);
    if (!parsed.utf8)
        return decodeCp1251(raw);
    if (line.number == 1 && raw.startsWith(kUtf8Mark))
        raw = raw.sliced(kUtf8Mark.size());
    return QString::fromUtf8(raw);
}

// Each kind of line the text has the shape of. Each parser runs only on a line that begins as
// its kind does: most lines are of one kind.
void readShapes(LogLine& line, QStringView text)
{
    const QChar first = text.isEmpty() ? QChar() : text.front();
    if (first == u'*')
        line.header = parseHeaderLine(text);
    if (first.isDigit()) {
        line.answer = parseAnswerLine(text);
        line.solution = parseSolutionLine(text);
    } else if (first == u' ') {
        line.solution = parseSolutionLine(text);
    } else if (!line.header) {
        line.start = parseStartLine(text);
        line.continued = parseContinuedLine(text);
        line.end = parseEndLine(text);
        line.solutionsHeading = isSolutionsHeading(text);
    }
}

// Where the line ends and whether CR stands before its LF.
void findLineEnd(LogLine& line, QByteArrayView bytes)
{
    const qsizetype lf = bytes.indexOf('\n', line.from);
    if (lf < 0) {
        line.length = bytes.size() - line.from;
        line.cut = true;
    } else if (lf > line.from && bytes[lf - 1] == '\r') {
        line.length = lf - 1 - line.from;
    } else {
        line.length = lf - line.from;
        line.withoutCr = true;
    }
}

// Splits the bytes at each LF and reads every line. A Windows-1251 log is decoded into one
// text, a line at a time as it is split: a line's text is then a piece of it, at the same
// places as its bytes.
void readLines(ParsedLog& parsed, QByteArrayView bytes)
{
    QString cp1251;
    if (!parsed.utf8)
        cp1251.resize(bytes.size());
    parsed.lines.reserve(bytes.count('\n') + 1);
    bool everyEndWithoutCr = true;
    qsizetype pos = 0;
    while (pos < bytes.size()) {
        LogLine& line = parsed.lines.emplaceBack();
        line.number = int(parsed.lines.size());
        line.from = pos;
        findLineEnd(line, bytes);
        everyEndWithoutCr = everyEndWithoutCr && (line.cut || line.withoutCr);
        pos = line.cut ? bytes.size() : line.from + line.length + (line.withoutCr ? 1 : 2);
        const QByteArrayView raw = bytes.sliced(line.from, line.length);
        const qsizetype foreign = parsed.utf8
                                      ? countForeignUtf8(raw)
                                      : decodeCountingForeign(raw, cp1251.data() + line.from);
        line.foreign = foreign > 0;
        parsed.foreign += foreign;
        if (parsed.utf8)
            readShapes(line, lineText(parsed, bytes, line));
        else
            readShapes(line, QStringView(cp1251).sliced(line.from, line.length));
    }
    parsed.lfEnds = everyEndWithoutCr && bytes.contains('\n');
}

} // namespace

ParsedLog parseLogLines(QByteArrayView bytes)
{
    ParsedLog parsed;
    parsed.size = bytes.size();
    if (bytes.size() > kMaxLogBytes)
        bytes = bytes.first(kMaxLogBytes);
    parsed.read = bytes.size();
    parsed.utf8 = isEditorsUtf8(bytes);
    readLines(parsed, bytes);
    return parsed;
}

namespace {
// The judging stage: each line taken for the kind its place allows.
class LogJudge
{
public:
    LogJudge(const ParsedLog& parsed, QByteArrayView bytes)
        : m_parsed(parsed), m_bytes(bytes.first(parsed.read))
    {
    }

    void flagTheWhole()
    {
        if (m_parsed.size > kMaxLogBytes)
            m_log.addFlag(FlagCode::TooLarge, QStringLiteral("%1 байт").arg(m_parsed.size));
        // The exam writes Windows-1251 with CR LF; a log in UTF-8 or with LF alone was saved
        // again by another program. It is read as what it is, and never passes for the file the
        // exam wrote.
        QStringList converted;
        if (m_parsed.utf8)
            converted << QStringLiteral("UTF-8");
        if (m_parsed.lfEnds)
            converted << QStringLiteral("строки кончаются LF без CR");
        if (!converted.isEmpty())
            m_log.addFlag(FlagCode::Converted, converted.join(QStringLiteral(", ")));
        // A text file of the exam has no control bytes but CR and LF; one with many is something
        // else (a binary file, a file in another code page).
        if (m_parsed.foreign > 0 && m_parsed.foreign * 20 > m_parsed.read)
            m_log.addFlag(FlagCode::NotText,
                          QStringLiteral("%1 управляющих байт").arg(m_parsed.foreign));
    }

    // The kinds of line are tried in this order: an answer line also has the shape of a
    // solution line, so the stage decides between them.
    void judge(const LogLine& line)
    {
        m_lineNo = line.number;
        const int opened = std::exchange(m_opened, 0);
        flagBytes(line);
        if (takeHeader(line))
            return;
        if (m_stage == Stage::Header) {
            m_log.addFlag(FlagCode::NoHeader);
            m_stage = Stage::Start;
        }
        if (takeStart(line) || takeAnswer(line) || takeContinued(line) || takeEnd(line) ||
            takeSolutionsHeading(line) || takeSolution(line) || takeSolutionsRest(line, opened))
            return;
        // An unfinished last line is flagged as cut (or the file as too large) already.
        if (line.cut)
            return;
        m_log.addFlag(m_stage == Stage::Done ? FlagCode::AfterEnd : FlagCode::OddLine, where());
    }

    RunLog finish()
    {
        m_log.closed = m_sawEnd && m_stage == Stage::Done;
        if (!m_sawEnd)
            m_log.addFlag(FlagCode::NotClosed);
        else if (!m_log.closed)
            m_log.addFlag(FlagCode::NotClosed, QStringLiteral("завершающие строки неполны"));
        if (m_parsed.lines.isEmpty())
            m_log.addFlag(FlagCode::NoHeader, QStringLiteral("журнал пуст"));
        return std::move(m_log);
    }

private:
    enum class Stage
    {
        Header,
        Start,
        Answers,
        RightAnswers,
        Solutions,
        Done,
    };

    QString where() const { return QStringLiteral("строка %1").arg(m_lineNo); }

    void flagBytes(const LogLine& line)
    {
        if (line.cut && !m_log.hasFlag(FlagCode::TooLarge))
            m_log.addFlag(FlagCode::CutLine);
        // A log whose every line ends so is flagged converted instead.
        if (line.withoutCr && !m_parsed.lfEnds)
            m_log.addFlag(FlagCode::OddLine, where() + QStringLiteral(" без CR перед LF"));
        if (line.foreign)
            m_log.addFlag(FlagCode::ForeignBytes, where());
    }

    bool takeHeader(const LogLine& line)
    {
        if (!line.header)
            return false;
        if (m_stage == Stage::Header) {
            m_log.variant = line.header->toInt();
            m_stage = Stage::Start;
        } else {
            m_log.addFlag(FlagCode::SecondHeader, where());
            // The second run numbers its answers from 1 again.
            m_lastSerial = 0;
            if (m_stage != Stage::Done)
                m_stage = Stage::Start;
        }
        return true;
    }

    bool takeStart(const LogLine& line)
    {
        if (!line.start)
            return false;
        if (m_stage == Stage::Start) {
            m_log.start = *line.start;
            m_stage = Stage::Answers;
        } else if (!m_log.hasFlag(FlagCode::SecondHeader)) {
            m_log.addFlag(FlagCode::OddLine, where());
        }
        return true;
    }

    bool takeAnswer(const LogLine& line)
    {
        if (!line.answer || m_stage == Stage::Solutions)
            return false;
        if (m_stage == Stage::Start)
            m_stage = Stage::Answers; // no start line; the answers still count
        // An answer after the end line is no answer the exam took: it is flagged and never
        // scored.
        if (m_stage != Stage::Answers) {
            m_log.addFlag(FlagCode::AfterEnd, where());
            return true;
        }
        const AnswerFields& fields = *line.answer;
        LogAnswer answer;
        bool ok = false;
        answer.serial = fields.serial.toInt(&ok);
        if (!ok || answer.serial != (m_lastSerial + 1) % 256)
            m_log.addFlag(FlagCode::SerialOrder,
                          where() + QStringLiteral(": номер ") + fields.serial);
        m_lastSerial = ok ? answer.serial : m_lastSerial;
        answer.time = fields.time;
        answer.slot = fields.slot.toInt(&ok);
        if (!ok || answer.slot < 1 || answer.slot > 5) {
            m_log.addFlag(FlagCode::SlotOutOfRange,
                          where() + QStringLiteral(": задача ") + fields.slot);
            answer.slot = 0;
        }
        answer.text = fields.text;
        m_log.answers.append(answer);
        return true;
    }

    // A run cut by a crash and continued by the next start says so among its answers.
    bool takeContinued(const LogLine& line)
    {
        if (!line.continued || (m_stage != Stage::Answers && m_stage != Stage::Start))
            return false;
        m_log.continued.append(*line.continued);
        m_stage = Stage::Answers;
        return true;
    }

    bool takeEnd(const LogLine& line)
    {
        if (!line.end || (m_stage != Stage::Answers && m_stage != Stage::Start))
            return false;
        m_log.end = *line.end;
        m_sawEnd = true;
        m_stage = Stage::RightAnswers;
        return true;
    }

    bool takeSolutionsHeading(const LogLine& line)
    {
        if (m_stage != Stage::RightAnswers || !line.solutionsHeading)
            return false;
        m_stage = Stage::Solutions;
        return true;
    }

    bool takeSolution(const LogLine& line)
    {
        if (m_stage != Stage::Solutions || !line.solution ||
            line.solution->slot.toInt() != m_nextSolution)
            return false;
        m_log.solutions[m_nextSolution] = line.solution->solution;
        m_opened = line.solution->solution.isEmpty() ? m_nextSolution : 0;
        if (++m_nextSolution > 5)
            m_stage = Stage::Done;
        return true;
    }

    // Problem 1's solution begins with a CR inside its line; a program that saved the log again
    // may have made that CR a line end of its own. In a converted log the line after an empty
    // solution, when it is not the next slot's, is the rest of it.
    bool takeSolutionsRest(const LogLine& line, int slot)
    {
        if (slot == 0 || line.cut || !m_log.hasFlag(FlagCode::Converted) ||
            (m_stage != Stage::Solutions && m_stage != Stage::Done))
            return false;
        m_log.solutions[slot] = u'\r' + lineText(m_parsed, m_bytes, line);
        return true;
    }

    const ParsedLog& m_parsed;
    const QByteArrayView m_bytes;
    RunLog m_log;
    Stage m_stage = Stage::Header;
    int m_lineNo = 0;
    int m_lastSerial = 0;
    int m_nextSolution = 1;
    int m_opened = 0; // the slot whose solution the line just judged opened empty
    bool m_sawEnd = false;
};

} // namespace

RunLog parseRunLog(QByteArrayView bytes)
{
    const ParsedLog parsed = parseLogLines(bytes);
    LogJudge judge(parsed, bytes);
    judge.flagTheWhole();
    for (const LogLine& line : parsed.lines)
        judge.judge(line);
    return judge.finish();
}

} // namespace mech::review
