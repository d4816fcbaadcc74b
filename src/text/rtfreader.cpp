// SPDX-License-Identifier: GPL-3.0-or-later
#include "rtfreader.h"

#include "cp1251.h"

#include "platform/fonts.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace mech {

namespace {

// Limits that keep any input, however broken, linear in its length: groups deeper than this are
// counted but not stacked; numbers are clamped; words longer than this match nothing.
constexpr int kMaxDepth = 1000;
constexpr qint32 kMaxParam = 1 << 20;
constexpr qsizetype kMaxWordLength = 32;

// The font table entry of charset 2 lays Greek letters over the Latin ones, as the Symbol face.
constexpr int kSymbolCharset = 2;

// The font of text before any \f and after \plain: the one \deff names, font 0 without it.
constexpr int kDefaultFont = -1;

// A Windows Cyrillic byte for the visible blank that "\~" and "\ " give.
constexpr char kNoBreakSpace = '\xA0';

// Where the text of the current group goes.
enum class Destination
{
    Text,       // the document
    FontTable,  // names of the \fonttbl entries
    ColorTable, // ";" ends a \colortbl entry, the rest is ignored
    Skip,       // nothing is shown: \*, \info, \stylesheet, pictures ...
};

enum class Op
{
    FontTable,
    ColorTable,
    SkipGroup,
    DefaultFont,
    Font,
    Charset,
    FontSize,
    Bold,
    Italic,
    Color,
    Red,
    Green,
    Blue,
    Sub,
    Super,
    NoSuperSub,
    Plain,
    Par,
    Line,
    Tab,
};

struct Word
{
    std::string_view name;
    Op op;
};

// The control words the reader acts on, sorted by name for the binary search. Any other word is
// read (with its number and delimiter) and has no effect.
constexpr std::array kWords = {
    Word{"b", Op::Bold},
    Word{"blue", Op::Blue},
    Word{"cf", Op::Color},
    Word{"colortbl", Op::ColorTable},
    Word{"deff", Op::DefaultFont},
    Word{"f", Op::Font},
    Word{"fcharset", Op::Charset},
    Word{"fldinst", Op::SkipGroup},
    Word{"fonttbl", Op::FontTable},
    Word{"footer", Op::SkipGroup},
    Word{"footerf", Op::SkipGroup},
    Word{"footerl", Op::SkipGroup},
    Word{"footerr", Op::SkipGroup},
    Word{"footnote", Op::SkipGroup},
    Word{"fs", Op::FontSize},
    Word{"green", Op::Green},
    Word{"header", Op::SkipGroup},
    Word{"headerf", Op::SkipGroup},
    Word{"headerl", Op::SkipGroup},
    Word{"headerr", Op::SkipGroup},
    Word{"i", Op::Italic},
    Word{"info", Op::SkipGroup},
    Word{"line", Op::Line},
    Word{"listoverridetable", Op::SkipGroup},
    Word{"listtable", Op::SkipGroup},
    Word{"nosupersub", Op::NoSuperSub},
    Word{"object", Op::SkipGroup},
    Word{"page", Op::Par},
    Word{"par", Op::Par},
    Word{"pict", Op::SkipGroup},
    Word{"plain", Op::Plain},
    Word{"red", Op::Red},
    Word{"sect", Op::Par},
    Word{"stylesheet", Op::SkipGroup},
    Word{"sub", Op::Sub},
    Word{"super", Op::Super},
    Word{"tab", Op::Tab},
};
static_assert(std::ranges::is_sorted(kWords, {}, &Word::name));

// Where the words of each first letter start in kWords (index 0 for "a", 26 is the end), so that
// a word is compared only with the few of its letter.
constexpr std::array<std::uint8_t, 27> kFirstOfLetter = [] {
    std::array<std::uint8_t, 27> first{};
    size_t word = 0;
    for (size_t letter = 0; letter < 26; ++letter) {
        first[letter] = std::uint8_t(word);
        while (word < kWords.size() && size_t(kWords[word].name[0] - 'a') == letter)
            ++word;
    }
    first[26] = std::uint8_t(word);
    return first;
}();

const Word* findWord(std::string_view name)
{
    if (name.empty() || name[0] < 'a' || name[0] > 'z')
        return nullptr;
    const size_t letter = size_t(name[0] - 'a');
    for (size_t word = kFirstOfLetter[letter]; word < kFirstOfLetter[letter + 1]; ++word) {
        if (kWords[word].name == name)
            return &kWords[word];
    }
    return nullptr;
}

// The letters of control words, looked up rather than compared: the reader runs through every
// byte of its input, and a lookup is one step.
constexpr std::array<bool, 256> kLetters = [] {
    std::array<bool, 256> letters{};
    for (char c = 'a'; c <= 'z'; ++c)
        letters[size_t(c)] = letters[size_t(c - 'a' + 'A')] = true;
    return letters;
}();

bool isLetter(char c)
{
    return kLetters[static_cast<unsigned char>(c)];
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Line ends of the file and other control bytes are not text; a tab is.
bool isTextByte(unsigned char code)
{
    return (code >= 0x20 || code == '\t') && code != 0x7F;
}

// The character each byte of text shows, in the Windows Cyrillic code page, read once from the
// platform's codec; 0 for a byte that shows nothing (a control byte, or one the code page leaves
// undefined). Text is read a stretch at a time through this table.
const std::array<char16_t, 256>& textCodes()
{
    static const std::array<char16_t, 256> table = [] {
        std::array<char16_t, 256> codes{};
        const std::array<char16_t, 256>& chars = cp1251Chars();
        for (int byte = 0; byte < 256; ++byte) {
            if (isTextByte(static_cast<unsigned char>(byte)))
                codes[size_t(byte)] = chars[size_t(byte)];
        }
        return codes;
    }();
    return table;
}

int hexValue(char c)
{
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The character formatting a group carries; the text collected under one value of it becomes
// one run.
struct CharState
{
    int font = kDefaultFont;
    int halfPoints = kRtfDefaultHalfPoints;
    bool bold = false;
    bool italic = false;
    int color = 0;
    RtfPosition position = RtfPosition::Normal;
    bool operator==(const CharState&) const = default;
};

struct GroupState
{
    Destination destination = Destination::Text;
    CharState chars;
};

struct FontEntry
{
    QString name;
    int charset = 0;
};

bool sameFormat(const RtfRun& a, const RtfRun& b)
{
    return a.halfPoints == b.halfPoints && a.bold == b.bold && a.italic == b.italic &&
           a.position == b.position && a.color == b.color && a.face == b.face;
}

class Parser
{
public:
    std::vector<RtfRun> parse(const QByteArray& rtf);

private:
    GroupState& top() { return m_groups.back(); }

    void openGroup();
    void closeGroup();
    qsizetype controlWord(const QByteArray& rtf, qsizetype i);
    qsizetype controlSymbol(const QByteArray& rtf, qsizetype i);
    void apply(Op op, bool hasParam, qint32 param);
    void setDestination(Destination destination);

    void text(const char* begin, const char* end);
    void textByte(char byte) { text(&byte, &byte + 1); }
    void flush();
    void appendText(const QString& text, const CharState& chars);
    void newParagraph();
    RtfRun formatOf(const CharState& chars) const;
    int fontNumber(const CharState& chars) const
    {
        return chars.font == kDefaultFont ? m_defaultFont : chars.font;
    }

    void startFontEntry(int number);
    void commitFontEntry();
    void commitColor();

    std::vector<RtfRun> m_runs;
    const std::array<char16_t, 256>& m_codes = textCodes();

    // m_groups[0] is the state outside every group; groups past kMaxDepth only count in
    // m_overflow, so their braces still pair up.
    std::vector<GroupState> m_groups{GroupState{}};
    int m_overflow = 0;
    int m_defaultFont = 0;

    QString m_pending;
    CharState m_pendingChars;

    QHash<int, FontEntry> m_fonts;
    int m_entryNumber = -1;
    int m_entryCharset = 0;
    QByteArray m_entryName;

    // Colour table entries; an empty one is the automatic colour (the view's text colour).
    std::vector<std::optional<RtfColor>> m_colors;
    std::array<int, 3> m_rgb{};
    bool m_rgbGiven = false;
};

std::vector<RtfRun> Parser::parse(const QByteArray& rtf)
{
    // Statements nest a few groups deep and hold a few dozen runs; more grows as it goes.
    m_groups.reserve(16);
    m_runs.reserve(32);
    const qsizetype n = rtf.size();
    qsizetype i = 0;
    while (i < n) {
        const char c = rtf[i];
        if (c == '{') {
            openGroup();
            ++i;
        } else if (c == '}') {
            closeGroup();
            ++i;
        } else if (c == '\\') {
            if (i + 1 < n && isLetter(rtf[i + 1]))
                i = controlWord(rtf, i + 1);
            else
                i = controlSymbol(rtf, i + 1);
        } else {
            // Plain text up to the next brace or backslash goes in one piece.
            const char* const start = rtf.constData() + i;
            const char* end = rtf.constData() + n;
            for (const char stop : {'\\', '{', '}'}) {
                if (const void* found = std::memchr(start, stop, size_t(end - start)))
                    end = static_cast<const char*>(found);
            }
            text(start, end);
            i = end - rtf.constData();
        }
    }
    flush();
    return std::move(m_runs);
}

void Parser::openGroup()
{
    if (m_groups.size() > kMaxDepth)
        ++m_overflow;
    else
        m_groups.push_back(top());
}

void Parser::closeGroup()
{
    if (m_overflow > 0) {
        --m_overflow;
        return;
    }
    if (m_groups.size() == 1) // a stray "}" closes nothing
        return;
    // An entry whose ";" is missing still counts when its group ends.
    if (top().destination == Destination::FontTable)
        commitFontEntry();
    if (top().destination == Destination::ColorTable && m_rgbGiven)
        commitColor();
    m_groups.pop_back();
}

// Reads the letters and the optional signed number of a control word starting at i; returns
// where the text after it starts. One blank after the word is its delimiter and is eaten; any
// other character is not part of the word.
qsizetype Parser::controlWord(const QByteArray& rtf, qsizetype i)
{
    const qsizetype n = rtf.size();
    const qsizetype start = i;
    while (i < n && isLetter(rtf[i]))
        ++i;
    const qsizetype length = i - start;

    bool negative = false;
    if (i + 1 < n && rtf[i] == '-' && isDigit(rtf[i + 1])) {
        negative = true;
        ++i;
    }
    bool hasParam = false;
    qint32 param = 0;
    while (i < n && isDigit(rtf[i])) {
        hasParam = true;
        param = std::min(kMaxParam, param * 10 + (rtf[i] - '0'));
        ++i;
    }
    if (negative)
        param = -param;
    if (i < n && rtf[i] == ' ')
        ++i;

    if (length <= kMaxWordLength) {
        if (const Word* word = findWord(std::string_view(rtf.constData() + start, length)))
            apply(word->op, hasParam, param);
    }
    return i;
}

// A backslash followed by a non-letter at i; returns where the text after it starts.
qsizetype Parser::controlSymbol(const QByteArray& rtf, qsizetype i)
{
    const qsizetype n = rtf.size();
    if (i >= n) // a lone backslash at the very end
        return i;
    const char c = rtf[i];
    switch (c) {
    case '\\':
    case '{':
    case '}':
        textByte(c);
        break;
    case '~':
    case ' ':
        textByte(kNoBreakSpace);
        break;
    case '_':
        textByte('-');
        break;
    case '\'':
        if (i + 2 < n && hexValue(rtf[i + 1]) >= 0 && hexValue(rtf[i + 2]) >= 0) {
            textByte(char(hexValue(rtf[i + 1]) * 16 + hexValue(rtf[i + 2])));
            return i + 3;
        }
        break; // a broken escape is dropped; what follows it is read as usual
    case '*':
        setDestination(Destination::Skip);
        break;
    case '\r':
    case '\n':
        apply(Op::Par, false, 0);
        break;
    default: // "\-" (optional hyphen) and any unknown symbol show nothing
        break;
    }
    return i + 1;
}

void Parser::setDestination(Destination destination)
{
    // Outside every group there is nothing to end a destination, so it is not entered there.
    if (m_groups.size() == 1 || top().destination == Destination::Skip)
        return;
    top().destination = destination;
}

void Parser::apply(Op op, bool hasParam, qint32 param)
{
    GroupState& group = top();
    CharState& chars = group.chars;
    const bool on = !hasParam || param != 0;

    switch (op) {
    case Op::FontTable:
        setDestination(Destination::FontTable);
        return;
    case Op::ColorTable:
        setDestination(Destination::ColorTable);
        return;
    case Op::SkipGroup:
        setDestination(Destination::Skip);
        return;
    default:
        break;
    }

    switch (group.destination) {
    case Destination::Skip:
        return;
    case Destination::FontTable:
        if (op == Op::Font && hasParam)
            startFontEntry(param);
        else if (op == Op::Charset && hasParam)
            m_entryCharset = param;
        return;
    case Destination::ColorTable:
        if ((op == Op::Red || op == Op::Green || op == Op::Blue) && hasParam && param >= 0 &&
            param <= 255) {
            m_rgb[op == Op::Red ? 0 : op == Op::Green ? 1 : 2] = param;
            m_rgbGiven = true;
        }
        return;
    case Destination::Text:
        break;
    }

    switch (op) {
    case Op::DefaultFont:
        if (hasParam)
            m_defaultFont = param;
        break;
    case Op::Font:
        if (hasParam)
            chars.font = param;
        break;
    case Op::FontSize:
        // \fs0, negative and huge sizes mean nothing and keep the size in force; small ones
        // are raised to the legible floor here, so that no later stage sees them.
        if (hasParam && param > 0 && param <= kRtfMaxHalfPoints)
            chars.halfPoints = std::max(param, kRtfMinHalfPoints);
        break;
    case Op::Bold:
        chars.bold = on;
        break;
    case Op::Italic:
        chars.italic = on;
        break;
    case Op::Color:
        if (hasParam && param >= 0 && param < qint32(m_colors.size()))
            chars.color = param;
        break;
    case Op::Sub:
        chars.position = on ? RtfPosition::Sub : RtfPosition::Normal;
        break;
    case Op::Super:
        chars.position = on ? RtfPosition::Super : RtfPosition::Normal;
        break;
    case Op::NoSuperSub:
        chars.position = RtfPosition::Normal;
        break;
    case Op::Plain:
        chars = CharState{};
        break;
    case Op::Par:
        newParagraph();
        break;
    case Op::Line:
        flush();
        appendText(QString(QChar::LineSeparator), chars);
        break;
    case Op::Tab:
        textByte('\t');
        break;
    default:
        break;
    }
}

// Bytes of text that hold no brace and no backslash.
void Parser::text(const char* begin, const char* end)
{
    switch (top().destination) {
    case Destination::Skip:
        return;
    case Destination::FontTable:
        for (const char* p = begin; p != end; ++p) {
            if (*p == ';')
                commitFontEntry();
            else if (static_cast<unsigned char>(*p) >= 0x20)
                m_entryName += *p;
        }
        return;
    case Destination::ColorTable:
        for (const char* p = begin; p != end; ++p) {
            if (*p == ';')
                commitColor();
        }
        return;
    case Destination::Text:
        break;
    }
    while (begin != end && m_codes[static_cast<unsigned char>(*begin)] == 0)
        ++begin;
    if (begin == end)
        return;
    if (!m_pending.isEmpty() && !(m_pendingChars == top().chars))
        flush();
    m_pendingChars = top().chars;
    const qsizetype at = m_pending.size();
    m_pending.resize(at + (end - begin));
    QChar* out = m_pending.data() + at;
    for (const char* p = begin; p != end; ++p) {
        if (const char16_t code = m_codes[static_cast<unsigned char>(*p)])
            *out++ = QChar(code);
    }
    m_pending.truncate(out - m_pending.constData());
}

// Makes the text collected under one format a run. The font table as read so far decides the
// face, as it does for the view.
void Parser::flush()
{
    if (m_pending.isEmpty())
        return;
    QString text = m_pending;
    m_pending.clear();
    const FontEntry entry = m_fonts.value(fontNumber(m_pendingChars));
    if (isSymbolFace(entry.name) || entry.charset == kSymbolCharset)
        text = symbolToGreek(text);
    appendText(text, m_pendingChars);
}

void Parser::appendText(const QString& text, const CharState& chars)
{
    RtfRun run = formatOf(chars);
    if (!m_runs.empty() && !m_runs.back().paragraphBreak && sameFormat(m_runs.back(), run)) {
        m_runs.back().text += text;
        return;
    }
    run.text = text;
    m_runs.push_back(std::move(run));
}

void Parser::newParagraph()
{
    flush();
    RtfRun run = formatOf(top().chars);
    run.paragraphBreak = true;
    m_runs.push_back(std::move(run));
}

RtfRun Parser::formatOf(const CharState& chars) const
{
    RtfRun run;
    // A font missing from the table leaves the view's own family.
    const auto font = m_fonts.constFind(fontNumber(chars));
    if (font != m_fonts.constEnd())
        run.face = font->name;
    run.halfPoints = chars.halfPoints;
    run.bold = chars.bold;
    run.italic = chars.italic;
    if (chars.color >= 0 && size_t(chars.color) < m_colors.size())
        run.color = m_colors[size_t(chars.color)];
    run.position = chars.position;
    return run;
}

void Parser::startFontEntry(int number)
{
    commitFontEntry();
    m_entryNumber = number;
    m_entryCharset = 0;
    m_entryName.clear();
}

// Stores the entry being read under its number. The name is everything up to ";" with the
// blanks around it trimmed.
void Parser::commitFontEntry()
{
    QString name;
    name.reserve(m_entryName.size());
    for (const char byte : std::as_const(m_entryName)) {
        if (const char16_t code = m_codes[static_cast<unsigned char>(byte)])
            name += QChar(code);
    }
    name = name.trimmed();
    if (m_entryNumber >= 0 && !name.isEmpty())
        m_fonts.insert(m_entryNumber, FontEntry{name, m_entryCharset});
    m_entryNumber = -1;
    m_entryCharset = 0;
    m_entryName.clear();
}

// ";" ends a colour entry; an entry without \red, \green or \blue is the automatic colour
// (entry 0 of the usual table, "{\colortbl;...").
void Parser::commitColor()
{
    if (m_rgbGiven)
        m_colors.push_back(
            RtfColor{std::uint8_t(m_rgb[0]), std::uint8_t(m_rgb[1]), std::uint8_t(m_rgb[2])});
    else
        m_colors.push_back(std::nullopt);
    m_rgb = {};
    m_rgbGiven = false;
}

} // namespace

std::vector<RtfRun> parseRtf(const QByteArray& rtf)
{
    return Parser().parse(rtf);
}

} // namespace mech
