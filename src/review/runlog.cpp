// SPDX-License-Identifier: GPL-3.0-or-later
#include "runlog.h"

#include "state/logformat.h"
#include "text/cp1251.h"

#include <QStringDecoder>

#include <algorithm>

namespace mech::review {

namespace {

// A byte that no line of a log holds: control bytes other than CR and LF, DEL, and the byte the
// code page leaves undefined.
bool isForeign(unsigned char b)
{
    return (b < 0x20 && b != '\r' && b != '\n') || b == 0x7F || b == 0x98;
}

// Text that an editor saved as UTF-8: valid UTF-8 with at least one multi-byte sequence. Russian
// text in Windows-1251 is practically never valid UTF-8.
bool looksLikeUtf8(QByteArrayView bytes)
{
    bool multiByte = false;
    for (char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            multiByte = true;
            break;
        }
    }
    if (!multiByte)
        return false;
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    return !utf8.hasError() && !text.isEmpty();
}

} // namespace

QString flagCodeName(FlagCode code)
{
    switch (code) {
    case FlagCode::NotClosed:
        return QStringLiteral("not-closed");
    case FlagCode::CutLine:
        return QStringLiteral("cut-line");
    case FlagCode::ForeignBytes:
        return QStringLiteral("foreign-bytes");
    case FlagCode::NotText:
        return QStringLiteral("not-text");
    case FlagCode::TooLarge:
        return QStringLiteral("too-large");
    case FlagCode::NoHeader:
        return QStringLiteral("no-header");
    case FlagCode::SecondHeader:
        return QStringLiteral("second-header");
    case FlagCode::SerialOrder:
        return QStringLiteral("serial-order");
    case FlagCode::SlotOutOfRange:
        return QStringLiteral("bad-slot");
    case FlagCode::OddLine:
        return QStringLiteral("odd-line");
    case FlagCode::BadAnswer:
        return QStringLiteral("bad-answer");
    case FlagCode::Restarted:
        return QStringLiteral("restarted");
    case FlagCode::Mismatch:
        return QStringLiteral("mismatch");
    case FlagCode::UnknownStatement:
        return QStringLiteral("unknown-statement");
    case FlagCode::UnknownAnswer:
        return QStringLiteral("unknown-answer");
    case FlagCode::Unreadable:
        return QStringLiteral("unreadable");
    case FlagCode::Running:
        return QStringLiteral("running");
    case FlagCode::BadName:
        return QStringLiteral("bad-name");
    case FlagCode::NoLog:
        return QStringLiteral("no-log");
    case FlagCode::VariantMismatch:
        return QStringLiteral("variant-mismatch");
    case FlagCode::StatementMismatch:
        return QStringLiteral("statement-mismatch");
    case FlagCode::SolutionMismatch:
        return QStringLiteral("solution-mismatch");
    case FlagCode::TimeOrder:
        return QStringLiteral("time-order");
    case FlagCode::AfterEnd:
        return QStringLiteral("after-end");
    case FlagCode::Copy:
        return QStringLiteral("copy");
    case FlagCode::RecordMismatch:
        return QStringLiteral("record-mismatch");
    case FlagCode::FileTrouble:
        return QStringLiteral("file-trouble");
    case FlagCode::Older:
        return QStringLiteral("older");
    case FlagCode::ZoneChanged:
        return QStringLiteral("zone-changed");
    case FlagCode::UnknownDraw:
        return QStringLiteral("unknown-draw");
    case FlagCode::NoWitness:
        return QStringLiteral("no-witness");
    case FlagCode::JournalOnly:
        return QStringLiteral("journal-only");
    case FlagCode::TryOut:
        return QStringLiteral("tryout");
    case FlagCode::WitnessStart:
        return QStringLiteral("witness-start");
    case FlagCode::SeedChanged:
        return QStringLiteral("seed");
    case FlagCode::MinutesChanged:
        return QStringLiteral("minutes");
    case FlagCode::AnswerAdded:
        return QStringLiteral("answer-added");
    case FlagCode::AnswerRemoved:
        return QStringLiteral("answer-removed");
    case FlagCode::AnswerChanged:
        return QStringLiteral("answer-changed");
    case FlagCode::AfterFinish:
        return QStringLiteral("after-finish");
    }
    return {};
}

namespace {

QString flagMeaning(FlagCode code)
{
    switch (code) {
    case FlagCode::NotClosed:
        return QStringLiteral("нет завершающих строк: программа прервана или не закрыта");
    case FlagCode::CutLine:
        return QStringLiteral("последняя строка оборвана: запись прервалась на ней");
    case FlagCode::ForeignBytes:
        return QStringLiteral("в журнале посторонние байты (нулевые или управляющие)");
    case FlagCode::NotText:
        return QStringLiteral("журнал не является текстом в кодировке Windows-1251");
    case FlagCode::TooLarge:
        return QStringLiteral("журнал слишком велик, прочитано только его начало");
    case FlagCode::NoHeader:
        return QStringLiteral("журнал не начинается с заголовка варианта");
    case FlagCode::SecondHeader:
        return QStringLiteral(
            "второй заголовок внутри журнала: в один файл писали две копии программы");
    case FlagCode::SerialOrder:
        return QStringLiteral("номера ответов идут не по порядку");
    case FlagCode::SlotOutOfRange:
        return QStringLiteral("ответ на задачу с номером вне 1–5");
    case FlagCode::OddLine:
        return QStringLiteral("непонятная или не на своём месте строка журнала");
    case FlagCode::BadAnswer:
        return QStringLiteral("ответ, который программа не могла принять (не целое число)");
    case FlagCode::Restarted:
        return QStringLiteral("тест запускался заново");
    case FlagCode::Mismatch:
        return QStringLiteral("журнал и файл условия не согласуются");
    case FlagCode::UnknownStatement:
        return QStringLiteral("файл условия не даёт ни одна строка параметров задачи");
    case FlagCode::UnknownAnswer:
        return QStringLiteral("правильный ответ задачи установить нельзя");
    case FlagCode::Unreadable:
        return QStringLiteral("журнал не читается");
    case FlagCode::Running:
        return QStringLiteral("тест ещё идёт: работа не проверяется, пока программа не закрыта");
    case FlagCode::BadName:
        return QStringLiteral("имя папки не в UTF-8: папку не открыть по имени, переименуйте её");
    case FlagCode::NoLog:
        return QStringLiteral("в папке нет журнала log.txt (нет никакого или только прежние)");
    case FlagCode::VariantMismatch:
        return QStringLiteral("номер варианта не тот, что выпадает по времени начала");
    case FlagCode::StatementMismatch:
        return QStringLiteral("файл условия не тот, что дал розыгрыш варианта");
    case FlagCode::SolutionMismatch:
        return QStringLiteral("решение в журнале не то, что дал розыгрыш варианта");
    case FlagCode::TimeOrder:
        return QStringLiteral("время ответов идёт назад или выходит за время теста");
    case FlagCode::AfterEnd:
        return QStringLiteral("строки после завершающих строк (не засчитываются)");
    case FlagCode::Copy:
        return QStringLiteral("та же работа, что в другой папке");
    case FlagCode::RecordMismatch:
        return QStringLiteral("запись о запуске (run.ini) не сходится с журналом: другое время "
                              "начала, вариант или зерно розыгрыша");
    case FlagCode::FileTrouble:
        return QStringLiteral(
            "файл теста не читается (на его месте канал, устройство, папка или файл без прав)");
    case FlagCode::Older:
        return QStringLiteral(
            "тест начат раньше указанной даты (--since): показан, но не оценивается");
    case FlagCode::ZoneChanged:
        return QStringLiteral("часовой пояс или часы изменились между запусками одного теста");
    case FlagCode::UnknownDraw:
        return QStringLiteral("запись о тесте называет способ розыгрыша варианта, которого эта "
                              "версия не знает: вариант не восстановить, не оценивается");
    case FlagCode::NoWitness:
        return QStringLiteral(
            "в системном журнале нет такого теста, а в журнале теста есть ответы: не оценивается");
    case FlagCode::JournalOnly:
        return QStringLiteral(
            "тест есть только в системном журнале (папки с ним нет): оценён по системному журналу");
    case FlagCode::TryOut:
        return QStringLiteral(
            "пробный запуск преподавателя (минуты заданы при запуске): не оценивается");
    case FlagCode::WitnessStart:
        return QStringLiteral(
            "начало, учётная запись или компьютер не те, что в системном журнале");
    case FlagCode::SeedChanged:
        return QStringLiteral("зерно розыгрыша или вариант не те, что в системном журнале");
    case FlagCode::MinutesChanged:
        return QStringLiteral("минуты теста не те, что в системном журнале");
    case FlagCode::AnswerAdded:
        return QStringLiteral("в журнале теста ответ, которого программа не принимала");
    case FlagCode::AnswerRemoved:
        return QStringLiteral("принятый программой ответ удалён из журнала теста");
    case FlagCode::AnswerChanged:
        return QStringLiteral("ответ в журнале теста изменён (задача, текст или время)");
    case FlagCode::AfterFinish:
        return QStringLiteral(
            "ответы приняты после завершения или конца времени (не засчитываются)");
    }
    return {};
}

} // namespace

QString flagWord(FlagCode code)
{
    switch (code) {
    case FlagCode::NotClosed:
        return QStringLiteral("не закрыт");
    case FlagCode::CutLine:
        return QStringLiteral("строка оборвана");
    case FlagCode::ForeignBytes:
        return QStringLiteral("посторонние байты");
    case FlagCode::NotText:
        return QStringLiteral("не текст 1251");
    case FlagCode::TooLarge:
        return QStringLiteral("слишком велик");
    case FlagCode::NoHeader:
        return QStringLiteral("нет заголовка");
    case FlagCode::SecondHeader:
        return QStringLiteral("второй заголовок");
    case FlagCode::SerialOrder:
        return QStringLiteral("номера не по порядку");
    case FlagCode::SlotOutOfRange:
        return QStringLiteral("задача вне 1–5");
    case FlagCode::OddLine:
        return QStringLiteral("странная строка");
    case FlagCode::BadAnswer:
        return QStringLiteral("ответ не число");
    case FlagCode::Restarted:
        return QStringLiteral("перезапуск");
    case FlagCode::Mismatch:
        return QStringLiteral("журнал и условия расходятся");
    case FlagCode::UnknownStatement:
        return QStringLiteral("условие не узнано");
    case FlagCode::UnknownAnswer:
        return QStringLiteral("ответ неизвестен");
    case FlagCode::Unreadable:
        return QStringLiteral("не читается");
    case FlagCode::Running:
        return QStringLiteral("тест идёт");
    case FlagCode::BadName:
        return QStringLiteral("имя не UTF-8");
    case FlagCode::NoLog:
        return QStringLiteral("нет журнала");
    case FlagCode::VariantMismatch:
        return QStringLiteral("вариант изменён");
    case FlagCode::StatementMismatch:
        return QStringLiteral("условие изменено");
    case FlagCode::SolutionMismatch:
        return QStringLiteral("решение изменено");
    case FlagCode::TimeOrder:
        return QStringLiteral("время не по порядку");
    case FlagCode::AfterEnd:
        return QStringLiteral("строки после конца");
    case FlagCode::Copy:
        return QStringLiteral("копия");
    case FlagCode::RecordMismatch:
        return QStringLiteral("запись не сходится");
    case FlagCode::FileTrouble:
        return QStringLiteral("файл не читается");
    case FlagCode::Older:
        return QStringLiteral("раньше даты");
    case FlagCode::ZoneChanged:
        return QStringLiteral("сменился пояс");
    case FlagCode::UnknownDraw:
        return QStringLiteral("неизвестный розыгрыш");
    case FlagCode::NoWitness:
        return QStringLiteral("нет в системном журнале");
    case FlagCode::JournalOnly:
        return QStringLiteral("только в системном журнале");
    case FlagCode::TryOut:
        return QStringLiteral("пробный запуск");
    case FlagCode::WitnessStart:
        return QStringLiteral("начало не то");
    case FlagCode::SeedChanged:
        return QStringLiteral("зерно изменено");
    case FlagCode::MinutesChanged:
        return QStringLiteral("минуты изменены");
    case FlagCode::AnswerAdded:
        return QStringLiteral("ответ добавлен");
    case FlagCode::AnswerRemoved:
        return QStringLiteral("ответ удалён");
    case FlagCode::AnswerChanged:
        return QStringLiteral("ответ изменён");
    case FlagCode::AfterFinish:
        return QStringLiteral("ответ после конца");
    }
    return {};
}

QString flagText(const Flag& flag)
{
    const QString meaning = flagMeaning(flag.code);
    return flag.detail.isEmpty() ? meaning : meaning + QStringLiteral(" (") + flag.detail + u')';
}

QList<QPair<QString, QString>> flagGlossary()
{
    QList<QPair<QString, QString>> list;
    for (int c = 0; c <= static_cast<int>(kLastFlagCode); ++c) {
        const auto code = static_cast<FlagCode>(c);
        list.append({flagCodeName(code), flagMeaning(code)});
    }
    return list;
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

QString decodeCp1251(QByteArrayView bytes)
{
    const std::array<char16_t, 256>& chars = cp1251Chars();
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        out[i] = QChar(chars[static_cast<unsigned char>(bytes[i])]);
    return text;
}

ParsedLog parseLogLines(QByteArrayView bytes)
{
    ParsedLog parsed;
    parsed.size = bytes.size();
    if (bytes.size() > kMaxLogBytes)
        bytes = bytes.first(kMaxLogBytes);
    parsed.read = bytes.size();
    for (char c : bytes) {
        if (isForeign(static_cast<unsigned char>(c)))
            ++parsed.foreign;
    }
    parsed.utf8 = looksLikeUtf8(bytes);

    int lineNo = 0;
    qsizetype pos = 0;
    while (pos < bytes.size()) {
        LogLine line;
        line.number = ++lineNo;
        const qsizetype lf = bytes.indexOf('\n', pos);
        QByteArrayView raw;
        if (lf < 0) {
            raw = bytes.sliced(pos);
            pos = bytes.size();
            line.cut = true;
        } else {
            raw = bytes.sliced(pos, lf - pos);
            pos = lf + 1;
            if (raw.endsWith('\r'))
                raw.chop(1);
            else
                line.withoutCr = true;
        }
        line.foreign = std::any_of(raw.begin(), raw.end(),
                                   [](char c) { return isForeign(static_cast<unsigned char>(c)); });
        const QString text = decodeCp1251(raw);
        // Each parser runs only on a line that begins as its kind does: the expressions are
        // the costly part, and most lines are of one kind.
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
        parsed.lines.append(line);
    }
    return parsed;
}

RunLog parseRunLog(QByteArrayView bytes)
{
    const ParsedLog parsed = parseLogLines(bytes);
    RunLog log;
    if (parsed.size > kMaxLogBytes)
        log.addFlag(FlagCode::TooLarge, QStringLiteral("%1 байт").arg(parsed.size));

    // A text file of the exam has no control bytes but CR and LF; one with many is something
    // else (a binary file, a file in another code page).
    if (parsed.utf8)
        log.addFlag(FlagCode::NotText, QStringLiteral("похоже на UTF-8"));
    else if (parsed.foreign > 0 && parsed.foreign * 20 > parsed.read)
        log.addFlag(FlagCode::NotText, QStringLiteral("%1 управляющих байт").arg(parsed.foreign));

    enum class Stage
    {
        Header,
        Start,
        Answers,
        RightAnswers,
        Solutions,
        Done,
    };
    Stage stage = Stage::Header;
    int lastSerial = 0;
    int nextSolution = 1;
    bool sawEnd = false;

    for (const LogLine& line : parsed.lines) {
        const int lineNo = line.number;
        if (line.cut && !log.hasFlag(FlagCode::TooLarge))
            log.addFlag(FlagCode::CutLine);
        if (line.withoutCr)
            log.addFlag(FlagCode::OddLine, QStringLiteral("строка %1 без CR перед LF").arg(lineNo));
        if (line.foreign)
            log.addFlag(FlagCode::ForeignBytes, QStringLiteral("строка %1").arg(lineNo));

        // The kinds of line are tried in this order: an answer line also has the shape of a
        // solution line, so the stage decides between them.
        if (line.header) {
            if (stage == Stage::Header) {
                log.variant = line.header->toInt();
                stage = Stage::Start;
            } else {
                log.addFlag(FlagCode::SecondHeader, QStringLiteral("строка %1").arg(lineNo));
                // The second run numbers its answers from 1 again.
                lastSerial = 0;
                if (stage != Stage::Done)
                    stage = Stage::Start;
            }
            continue;
        }
        if (stage == Stage::Header) {
            log.addFlag(FlagCode::NoHeader);
            stage = Stage::Start;
        }
        if (line.start) {
            if (stage == Stage::Start) {
                log.start = *line.start;
                stage = Stage::Answers;
            } else if (!log.hasFlag(FlagCode::SecondHeader)) {
                log.addFlag(FlagCode::OddLine, QStringLiteral("строка %1").arg(lineNo));
            }
            continue;
        }
        const std::optional<AnswerFields>& fields =
            stage == Stage::Solutions ? std::nullopt : line.answer;
        if (fields) {
            if (stage == Stage::Start)
                stage = Stage::Answers; // no start line; the answers still count
            // An answer after the end line is no answer the exam took: it is flagged and
            // never scored.
            if (stage != Stage::Answers) {
                log.addFlag(FlagCode::AfterEnd, QStringLiteral("строка %1").arg(lineNo));
                continue;
            }
            LogAnswer answer;
            bool ok = false;
            answer.serial = fields->serial.toInt(&ok);
            if (!ok || answer.serial != (lastSerial + 1) % 256) {
                log.addFlag(FlagCode::SerialOrder,
                            QStringLiteral("строка %1: номер %2").arg(lineNo).arg(fields->serial));
            }
            lastSerial = ok ? answer.serial : lastSerial;
            answer.time = fields->time;
            answer.slot = fields->slot.toInt(&ok);
            if (!ok || answer.slot < 1 || answer.slot > 5) {
                log.addFlag(FlagCode::SlotOutOfRange,
                            QStringLiteral("строка %1: задача %2").arg(lineNo).arg(fields->slot));
                answer.slot = 0;
            }
            answer.text = fields->text;
            log.answers.append(answer);
            continue;
        }
        // A run cut by a crash and continued by the next start says so among its answers.
        if (line.continued && (stage == Stage::Answers || stage == Stage::Start)) {
            log.continued.append(*line.continued);
            stage = Stage::Answers;
            continue;
        }
        if (line.end && (stage == Stage::Answers || stage == Stage::Start)) {
            log.end = *line.end;
            sawEnd = true;
            stage = Stage::RightAnswers;
            continue;
        }
        if (stage == Stage::RightAnswers && line.solutionsHeading) {
            stage = Stage::Solutions;
            continue;
        }
        if (stage == Stage::Solutions) {
            if (line.solution && line.solution->slot.toInt() == nextSolution) {
                log.solutions[nextSolution] = line.solution->solution;
                if (++nextSolution > 5)
                    stage = Stage::Done;
                continue;
            }
        }
        // An unfinished last line is flagged as cut (or the file as too large) already.
        if (line.cut)
            continue;
        if (stage == Stage::Done) {
            log.addFlag(FlagCode::AfterEnd, QStringLiteral("строка %1").arg(lineNo));
            continue;
        }
        log.addFlag(FlagCode::OddLine, QStringLiteral("строка %1").arg(lineNo));
    }

    log.closed = sawEnd && stage == Stage::Done;
    if (!sawEnd)
        log.addFlag(FlagCode::NotClosed);
    else if (!log.closed)
        log.addFlag(FlagCode::NotClosed, QStringLiteral("завершающие строки неполны"));
    if (parsed.lines.isEmpty())
        log.addFlag(FlagCode::NoHeader, QStringLiteral("журнал пуст"));
    return log;
}

} // namespace mech::review
