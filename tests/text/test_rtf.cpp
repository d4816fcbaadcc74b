// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/fonts.h"
#include "text/rtfreader.h"
#include "text/textfile.h"

#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QRegularExpression>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

using namespace mech;

namespace {

// Feeds RTF text to the reader and checks both of its stages: parseRtf, which turns bytes into a
// list of formatted runs, and loadRtf, which fills a QTextDocument. Data rows hold the input and
// what must come of it. One set of tests compares whole paragraphs; others pick out a run or a
// character by a piece of its text, the needle, and look at its format. The last ones lay the
// document out to measure glyphs and load a document twice. Cyrillic input is first encoded to the
// single-byte code page the reader expects.
QByteArray cp1251(const QString& text)
{
    return TextFileWriter::encode(text);
}

// The header constants leave their outermost group open, so a row that uses one supplies the
// closing brace after its text.
const char* const kHeader1 = R"({\rtf1\ansi{\fonttbl{\f0\fnil MS Sans Serif;}})";
// Font 2 is the Symbol entry, by charset 2 as well as by name, so letters under \f2 come out
// Greek: w gives ω.
const char* const kHeaderSymbol =
    R"({\rtf1\ansi{\fonttbl{\f0\fnil MS Sans Serif;}{\f1\fnil MS Times New Roman;})"
    R"({\f2\froman\fprq2\fcharset2 Symbol;}})";
// The bare semicolon at the head leaves entry 0 without a colour, which stands for the automatic
// one. So \cf1 is red and \cf2 is green (0, 155, 0).
const char* const kColorsRedGreen = R"({\colortbl;\red255\green0\blue0;\red0\green155\blue0;})";
const char* const kColorsRedBlue = R"({\colortbl;\red255\green0\blue0;\red0\green0\blue255;})";

// The blocks of the document, one string each, with the raw characters (a non-breaking space
// stays U+00A0).
QStringList blocks(const QTextDocument& document)
{
    QStringList out;
    // A QTextDocument holds at least one block even when empty, which is why empty input is
    // expected as one empty string and not as an empty list.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        out << block.text();
    return out;
}

// A missing needle gives a default format, which looks just like a run with nothing set.
// documentFormats therefore checks that the text is there before it calls this.
QTextCharFormat formatOf(QTextDocument& document, const QString& needle)
{
    const qsizetype at = document.toPlainText().indexOf(needle);
    if (at < 0)
        return {};
    QTextCursor cursor(&document);
    // charFormat() describes the character before the cursor, so the cursor goes one past the
    // needle's start: for a needle at 0 it stands at 1 and reports character 0.
    cursor.setPosition(int(at) + 1);
    return cursor.charFormat();
}

// The text of the runs, a paragraph break as "\n".
QString plainText(const std::vector<RtfRun>& runs)
{
    QString text;
    // A \line stays inside the run's text as U+2028, so a "\n" in the result marks a paragraph
    // break and nothing else.
    for (const RtfRun& run : runs)
        text += run.paragraphBreak ? QStringLiteral("\n") : run.text;
    return text;
}

// The run holding the first character of the needle's first occurrence.
const RtfRun* runAt(const std::vector<RtfRun>& runs, const QString& needle)
{
    qsizetype at = plainText(runs).indexOf(needle);
    if (at < 0)
        return nullptr;
    for (const RtfRun& run : runs) {
        // A break counts as one character to match the "\n" that plainText puts in. With the runs
        // "ab", break, "cd" and the needle "d", at starts as 4, drops to 2 and then to 1, which
        // falls inside "cd".
        const qsizetype length = run.paragraphBreak ? 1 : run.text.size();
        if (at < length)
            return &run;
        at -= length;
    }
    return nullptr;
}

const QChar kNbsp(0x00A0);

} // namespace

// Qt Test runs each private slot once per row of the slot with the same name and the suffix _data.
// The two helpers at the top are outside the slots section, so they are not taken for tests.
// Pointers from runAt point into the vector of runs, which the test has to keep alive.
class TestRtf : public QObject
{
    Q_OBJECT

    void addBlocksColumns()
    {
        // The names and types here must match the QFETCH lines of checkBlocks, which look the
        // columns up by variable name at run time.
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<QStringList>("expected");
    }

    // Shared body of the statement, syntax and broken input tests; it reads the row of whichever
    // slot is running. A failed QCOMPARE returns from this function alone, so the slots have
    // nothing after the call.
    void checkBlocks()
    {
        QFETCH(QByteArray, rtf);
        QFETCH(QStringList, expected);
        QTextDocument document;
        loadRtf(rtf, document);
        QCOMPARE(blocks(document), expected);
    }

private Q_SLOTS:
    // Whole statement files of the problems, with sample numbers: the paragraphs and every
    // blank must come out as the student is meant to read them.
    void statements_data()
    {
        addBlocksColumns();
        const QString nb2 = QString(2, kNbsp);

        QTest::newRow("three forces")
            << encodeLines({
                   kHeader1,
                   R"(\fs20 Даны  величины трех сил, параллельных координатным осям: \par)",
                   R"({\i P=10,\par Q=-20,\par F=30.\par}\ \  Найти скалярный инвариант системы сил. )",
                   " Отметки на осях даны в метрах, силы - в ньютонах.",
                   "}",
               })
            << QStringList{"Даны  величины трех сил, параллельных координатным осям: ", "P=10,",
                           "Q=−20,", "F=30.",
                           nb2 + " Найти скалярный инвариант системы сил. "
                                 " Отметки на осях даны в метрах, силы - в ньютонах."};

        // The font table has entries 0 and 2 but no 1, so \f2 must be found by its number and not
        // by its place in the table. Braces without control words, as around F=50, leave no trace,
        // and "BO=" joins the "6," of the next line.
        QTest::newRow("moment of a force")
            << encodeLines({
                   R"({\rtf1\ansi{\fonttbl{\f0\fnil MS Sans Serif;}{\f2\froman\fprq2\fcharset2 Symbol;}})",
                   R"(\fs20 Найти момент силы {F=50} относительно точки A. Даны размеры:  BO=)",
                   "6,  AB=8.  Сила дана в ньютонах, размеры - в метрах.",
                   R"(\par sin{\f2\fs20 a}=0.6,\par cos{\f2\fs20 a}=0.8)",
                   "}",
               })
            << QStringList{"Найти момент силы F=50 относительно точки A. Даны размеры:  BO=6,  "
                           "AB=8.  Сила дана в ньютонах, размеры - в метрах.",
                           "sinα=0.6,", "cosα=0.8"};

        // The line end after the last \par already ends that word, so the blank that opens the
        // next line is text and stays at the head of the last paragraph. In \fs14AB the digits end
        // the number and AB is shown.
        QTest::newRow("four-bar linkage")
            << encodeLines({
                   kHeaderSymbol,
                   R"(\fs20 Даны  координаты шарниров четырехзвенника (в см))",
                   R"(\par{\f1\i\fs30 x}{\sub\fs12 O} =1, {\f1\i\fs30 y}{\sub\fs12 O} =1)",
                   R"(\par{\f1\i\fs30 x}{\sub\fs12 A} =2, {\f1\i\fs30 y}{\sub\fs12 A} =4)",
                   R"(\par{\f1\i\fs30 x}{\sub\fs12 C} =8, {\f1\i\fs30 y}{\sub\fs12 C} =1)",
                   R"( и угловая скорость {\f2\fs30 w}{\sub\fs10 OA\sub z} = -3{\fs14 рад/с}.\par)",
                   R"( Найти угловую скорость {\f2\fs30 w}{\sub\fs14AB\sub\b z}.)",
                   "}",
               })
            << QStringList{"Даны  координаты шарниров четырехзвенника (в см)", "xO =1, yO =1",
                           "xA =2, yA =4", "xC =8, yC =1 и угловая скорость ωOAz = −3рад/с.",
                           " Найти угловую скорость ωABz."};

        // Blanks are not collapsed: one at the end of a line and one at the start of the next both
        // show, as in "в  положении".
        QTest::newRow("point on a ring")
            << encodeLines({
                   kHeaderSymbol + QString(kColorsRedGreen),
                   R"(\fs20 Кольцо радиуса {\cf2\b R}=20 {\fs14 см}, жестко закрепленное на ножке )"
                   R"(длиной {\cf2\b h}=30{\fs14 см}, равномерно вращается вокруг оси,)",
                   " перпендикулярной его плоскости и проходящей через точку О.",
                   " Точка М движется по кольцу ",
                   "против часовой стрелки ",
                   R"( с постоянной относительной скоростью {\cf2\b v}=10{\fs14 см/c}. )",
                   R"( Угловая скорость  кольца {\f2\fs20 w}{\sub z} =2 {\fs14 рад/с})",
                   " (вращение против часовой стрелки).",
                   R"(\par Найти абсолютное ускорение точки в )",
                   " положении B.",
                   "}",
               })
            << QStringList{"Кольцо радиуса R=20 см, жестко закрепленное на ножке длиной h=30см, "
                           "равномерно вращается вокруг оси, перпендикулярной его плоскости и "
                           "проходящей через точку О. Точка М движется по кольцу против часовой "
                           "стрелки  с постоянной относительной скоростью v=10см/c.  Угловая "
                           "скорость  кольца ωz =2 рад/с (вращение против часовой стрелки).",
                           "Найти абсолютное ускорение точки в  положении B."};

        // In {\cf1\b 40 } the blank before 40 ends the control word and the one after it is text.
        // The blank right after the next opening brace is text too, hence two blanks between 40
        // and the unit.
        QTest::newRow("two blocks and a load")
            << encodeLines({
                   R"({\rtf1\ansi{\fonttbl{\f0\fnil MS Sans Serif;}})" + QString(kColorsRedGreen),
                   R"(\f0 \fs20 Блок  {\b А} вращается на неподвижной оси,)",
                   R"( блок {\b В} катится внешним радиусом по горизонтальной плоскости. )",
                   R"(Дана скорость нити V={\cf1\b 40 }{ \fs14 см/c.} Радиусы блоков: )",
                   R"(\par R{\sub A}=3{\fs14 см,}  r{\sub A}=2{\fs14 см,})",
                   R"(\par Найти скорость груза {\b С}.)",
                   "}",
               })
            << QStringList{"Блок  А вращается на неподвижной оси, блок В катится внешним "
                           "радиусом по горизонтальной плоскости. Дана скорость нити V=40  см/c. "
                           "Радиусы блоков: ",
                           "RA=3см,  rA=2см,", "Найти скорость груза С."};

        // The blank after \par belongs to the control word, so the load lines begin with their
        // letter and not with a blank.
        QTest::newRow("truss under two loads")
            << encodeLines({
                   R"({\rtf1\ansi{\fonttbl{\f0\fnil MS Sans Serif;}{\f1\fnil MS Times New Roman;}})" +
                       QString(kColorsRedBlue),
                   R"(\fs20 Найти усилие (в кН)\par в стержне {\cf1 4}.)",
                   R"(\par {\cf2 F} =12 {\fs14 кН},)",
                   R"(\par {\cf2 P} =160 {\fs14 кН}.)",
                   "}",
               })
            << QStringList{"Найти усилие (в кН)", "в стержне 4.", "F =12 кН,", "P =160 кН."};

        // Raising and lowering are formatting and leave the characters alone, so the squared
        // second reads "м/c2" here. The position itself is checked by the format tests.
        QTest::newRow("generalized force")
            << encodeLines({
                   R"({\rtf1\ansi{\fonttbl{\f0\fnil MS Sans Serif;}{\f1\fnil MS Times New Roman;})"
                   R"({\f2\fnil\fcharset1 GreekMathSymbols;}})" +
                       QString(kColorsRedBlue),
                   R"(\fs20 Механическая система состоит из трех однородных цилиндров с массами)",
                   R"(\par m{\sub\cf1 A} =4 {\fs16 кг},)",
                   R"(\par Найти обобщенную силу Q{\sub\cf2 s}.)",
                   R"(\par Принять g=10 {\fs16 м/c}{\super 2}.)",
                   "}",
               })
            << QStringList{"Механическая система состоит из трех однородных цилиндров с массами",
                           "mA =4 кг,", "Найти обобщенную силу Qs.", "Принять g=10 м/c2."};

        // Two blanks end one line and two begin the next, so four stand before V. The \super
        // inside the unit's group takes effect from that point on without a group of its own.
        QTest::newRow("kinetic energy, trapezoid")
            << encodeLines({
                   kHeaderSymbol,
                   R"(\fs20 Известна скорость точки D фигуры (трапеции) OADB, совершающей плоское )"
                   R"(движение  )",
                   R"(  V=6 {\fs10 м/c},)",
                   R"( J = 12 {\fs14 кгм\super 2}, )",
                   R"(\par Найти кинетическую энергию фигуры.)",
                   "}",
               })
            << QStringList{"Известна скорость точки D фигуры (трапеции) OADB, совершающей плоское "
                           "движение    V=6 м/c, J = 12 кгм2, ",
                           "Найти кинетическую энергию фигуры."};
    }
    void statements() { checkBlocks(); }

    // Delimiting of control words and the characters the control symbols stand for.
    void syntax_data()
    {
        addBlocksColumns();
        const QString nb(kNbsp);
        QTest::newRow("word ends at a letter after digits")
            << QByteArray(R"({\fs14AB})") << QStringList{"AB"};
        QTest::newRow("one blank delimits, the next is text")
            << QByteArray(R"(\b  x\b0 y)") << QStringList{" xy"};
        // A minus followed by digits belongs to the word, so nothing of -120 may show; the next
        // row has the hyphen that does not.
        QTest::newRow("negative number") << QByteArray(R"(\li-120x)") << QStringList{"x"};
        QTest::newRow("hyphen without digits is text")
            << QByteArray(R"(\b-x)") << QStringList{"-x"};
        // Line ends in the source are layout of the file, not of the text; paragraphs come from
        // \par or from a backslash before the line end.
        QTest::newRow("CR and LF are not text")
            << QByteArray("ab\r\ncd\ne\rf") << QStringList{"abcdef"};
        QTest::newRow("escaped braces and backslash")
            << QByteArray(R"(\{a\}\\b)") << QStringList{"{a}\\b"};
        // Upper and lower case hex digits are both read: \'F1 and \'f1 give the same letter "с".
        QTest::newRow("hex escapes are CP1251")
            << QByteArray(R"(\'cc\'e0\'F1\'f1\'e0)") << QStringList{"Масса"};
        QTest::newRow("CP1251 bytes") << cp1251("Ферма") << QStringList{"Ферма"};
        QTest::newRow("visible blanks")
            << QByteArray(R"(a\ \ b\~c)") << QStringList{"a" + nb + nb + "b" + nb + "c"};
        QTest::newRow("optional hyphen shows nothing")
            << QByteArray(R"(ab\-cd)") << QStringList{"abcd"};
        // Each \par opens a new block, so three of them make four, with an empty one between the
        // doubled pair and another at the end.
        QTest::newRow("paragraphs")
            << QByteArray(R"(a\par\par b\par)") << QStringList{"a", "", "b", ""};
        // The CR and LF after the backslash count as one line end; taken singly they could give an
        // extra empty paragraph.
        QTest::newRow("backslash before a line end is a paragraph")
            << QByteArray("a\\\r\nb") << QStringList{"a", "b"};
        QTest::newRow("line break stays in the paragraph")
            << QByteArray(R"(a\line b)") << QStringList{"a" + QString(QChar::LineSeparator) + "b"};
        QTest::newRow("tab") << QByteArray(R"(a\tab b)") << QStringList{"a\tb"};
        // A hidden group hides its nested groups as well, and stays hidden after they close:
        // neither y nor z shows, while w, after the closing brace, does.
        QTest::newRow("hidden destinations")
            << QByteArray(R"({\rtf1{\*\generator Writer 1.0;}{\info{\title T}}{\stylesheet{\s0 )"
                          R"(Normal;}}x{\*\unknown{y}z}w})")
            << QStringList{"xw"};
        QTest::newRow("font and colour tables are not text")
            << QByteArray(kHeaderSymbol) + kColorsRedGreen + "t}" << QStringList{"t"};
        // The entries stand directly in the table, without braces of their own, and end at their
        // semicolons. Charset 2 makes font 1 a Symbol font whatever its name, so the first w
        // becomes ω and the second, under font 0, stays.
        QTest::newRow("flat font table")
            << QByteArray(R"({\fonttbl\f0\fswiss Arial;\f1\fcharset2 Glyphs;}\f1 w\f0 w)")
            << QStringList{"ωw"};
        // No charset is given, so the name has to decide. After the group closes the mapping ends
        // with it, and the same two letters stay Latin.
        QTest::newRow("Symbol by name")
            << QByteArray(R"({\fonttbl{\f5 Symbol;}}{\f5 aw}aw)") << QStringList{"αωaw"};
        // The mapping touches just the Latin letter here: q turns into θ, while the digit, the
        // equals sign and the Cyrillic letter pass through.
        QTest::newRow("Symbol face keeps digits and Cyrillic")
            << QByteArray(kHeaderSymbol) + cp1251(R"({\f2 q1=ж}})") << QStringList{"θ1=ж"};
        QTest::newRow("charset 1 is not Symbol")
            << QByteArray(R"({\fonttbl{\f2\fnil\fcharset1 GreekMathSymbols;}}{\f2 w})")
            << QStringList{"w"};
        QTest::newRow("unknown words are skipped")
            << QByteArray(R"(\pard\plain\ql\unknownword123 a\zz-5 b)") << QStringList{"ab"};
    }
    void syntax() { checkBlocks(); }

    // Input no statement file contains: nothing may crash, and what text there is shows.
    void brokenInput_data()
    {
        addBlocksColumns();
        QTest::newRow("empty") << QByteArray() << QStringList{""};
        QTest::newRow("only braces") << QByteArray("{}{{}}") << QStringList{""};
        QTest::newRow("group never closed")
            << QByteArray(R"({\rtf1 {\b abc)") << QStringList{"abc"};
        // A closing brace with no group to close is skipped and must not end the reading, since
        // text follows it.
        QTest::newRow("stray closing braces")
            << QByteArray(R"(}}a}{\b b}}c)") << QStringList{"abc"};
        QTest::newRow("backslash at the end") << QByteArray("ab\\") << QStringList{"ab"};
        QTest::newRow("word cut at the end") << QByteArray(R"(ab\fs)") << QStringList{"ab"};
        // A hyphen joins the control word when digits follow; here the input ends, so it is shown
        // as text.
        QTest::newRow("number cut at the end") << QByteArray(R"(ab\fs-)") << QStringList{"ab-"};
        // When two hex digits do not follow, the \' is dropped and what comes after it is read as
        // ordinary text, here the 4 and in the next row "zzb".
        QTest::newRow("hex escape cut short") << QByteArray(R"(ab\'4)") << QStringList{"ab4"};
        QTest::newRow("hex escape not hex") << QByteArray(R"(a\'zzb)") << QStringList{"azzb"};
        // The table entry and the later \f carry the same overlong number and must still meet,
        // which the α proves. The huge size and the negative colour must do no harm on the way.
        QTest::newRow("huge numbers")
            << QByteArray(R"({\fonttbl{\f99999999999999999999 Symbol;}}\fs99999999999999999999 )"
                          R"(\cf-99999999999999 \f99999999999999999999 a)")
            << QStringList{"α"};
        // The word ends in "par" but is not \par: it must be skipped whole, with no paragraph from
        // its tail.
        QTest::newRow("very long word")
            << QByteArray("\\" + QByteArray(100000, 'p') + "ar x") << QStringList{"x"};
        // The length 6 is needed because the literal holds a zero byte, where the constructor
        // would otherwise stop. The "c" stands in a literal of its own, or the \x7f escape would
        // take it in as another hex digit.
        QTest::newRow("control bytes") << QByteArray("a\0b\x01\x7f"
                                                     "c",
                                                     6)
                                       << QStringList{"abc"};
        QTest::newRow("colour index past the table")
            << QByteArray(R"({\colortbl;\red1\green2\blue3;}\cf7 a)") << QStringList{"a"};
        // Outside a group there is nothing to hide, so these words must not swallow the rest of
        // the input.
        QTest::newRow("font table word outside any group")
            << QByteArray(R"(\fonttbl\colortbl\*text)") << QStringList{"text"};
        // With one level of recursion per brace, 100000 levels could exhaust the stack. The text
        // at the bottom and the text after the last brace must both survive.
        QTest::newRow("deep nesting")
            << QByteArray(100000, '{') + "deep" + QByteArray(100000, '}') + "after"
            << QStringList{"deepafter"};
    }
    void brokenInput() { checkBlocks(); }

    // The format of each run as the parse stage gives it.
    void runFormats_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<QString>("needle"); // the run holding its first occurrence
        QTest::addColumn<QString>("face");   // "" for the view's own family
        // RTF counts sizes in half points, so 20 means 10 points. Sizes below 15 come out of the
        // parse stage as 15: the \fs14 and \fs12 in the rows below are expected as 15.
        QTest::addColumn<int>("halfPoints");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("italic");
        QTest::addColumn<QColor>("color"); // invalid: the view's own text colour
        QTest::addColumn<RtfPosition>("position");

        const QByteArray ring = QByteArray(kHeaderSymbol) + kColorsRedGreen +
                                cp1251(R"(\fs20 Кольцо радиуса {\cf2\b R}=20 {\fs14 см}, )"
                                       R"({\f2\fs20 w}{\sub z} =2}})");
        const auto normal = RtfPosition::Normal;
        const auto sub = RtfPosition::Sub;
        const auto super = RtfPosition::Super;
        const QColor none;
        const QString sans = "MS Sans Serif";

        // No \f word comes before this text, and the header names no default, so the face is that
        // of font 0.
        QTest::newRow("plain text of the statement")
            << ring << "Кольцо" << sans << 20 << false << false << none << normal;
        QTest::newRow("green bold letter")
            << ring << "R" << sans << 20 << true << false << QColor(0, 155, 0) << normal;
        QTest::newRow("group end restores")
            << ring << "=20" << sans << 20 << false << false << none << normal;
        QTest::newRow("small unit")
            << ring << "см" << sans << 15 << false << false << none << normal;
        QTest::newRow("Symbol letter") << ring << "ω"
                                       << "Symbol" << 20 << false << false << none << normal;
        QTest::newRow("subscript") << ring << "z" << sans << 20 << false << false << none << sub;

        const QByteArray linkage =
            QByteArray(kHeaderSymbol) +
            cp1251(
                R"(\fs20 Даны\par{\f1\i\fs30 x}{\sub\fs12 O} =1 {\f2\fs30 w}{\sub\fs14AB\sub\b z}})");
        // The needle has to begin in the wanted run, not fit in it: "xO" spans the letter and its
        // subscript and picks the run of x. In the next row "O =" picks the subscript in the same
        // way.
        QTest::newRow("Times italic coordinate")
            << linkage << "xO"
            << "MS Times New Roman" << 30 << false << true << none << normal;
        QTest::newRow("subscript in small type")
            << linkage << "O =" << sans << 15 << false << false << none << sub;
        QTest::newRow("size word delimited by a letter")
            << linkage << "AB" << sans << 15 << false << false << none << sub;
        QTest::newRow("bold subscript")
            << linkage << "z" << sans << 15 << true << false << none << sub;

        const QByteArray truss =
            QByteArray(
                R"({\rtf1\ansi{\fonttbl{\f0\fnil MS Sans Serif;}{\f1\fnil MS Times New Roman;}})") +
            kColorsRedBlue + cp1251(R"(\fs20 в стержне {\cf1 7}.\par {\cf2 F} =12})");
        QTest::newRow("red bar number")
            << truss << "7" << sans << 20 << false << false << QColor(255, 0, 0) << normal;
        QTest::newRow("blue load letter")
            << truss << "F" << sans << 20 << false << false << QColor(0, 0, 255) << normal;

        // The \fs16 ends with its group, so the superscript has the 20 set outside. Without a font
        // table the face stays empty.
        QTest::newRow("superscript") << QByteArray(R"(\fs20 {\fs16 m/c}{\super 2}.)") << "2"
                                     << "" << 20 << false << false << none << super;
        QTest::newRow("no super or sub") << QByteArray(R"(\super a\nosupersub b)") << "b"
                                         << "" << 24 << false << false << none << normal;
        QTest::newRow("twelve points before any size")
            << QByteArray("x") << "x"
            << "" << 24 << false << false << none << normal;
        QTest::newRow("colour 0 is automatic") << QByteArray(kColorsRedGreen) + R"(\cf1 r\cf0 a)"
                                               << "a"
                                               << "" << 24 << false << false << none << normal;
        // This table has no leading semicolon, so entry 0 is a real colour and \cf0 must use it
        // instead of falling back to automatic.
        QTest::newRow("colour table with a colour at 0")
            << QByteArray(R"({\colortbl\red1\green2\blue3;}\cf0 a)") << "a"
            << "" << 24 << false << false << QColor(1, 2, 3) << normal;
        // The table has entries 0 and 1. An index beyond them changes nothing, so b keeps the red
        // set before it and does not go back to automatic.
        QTest::newRow("colour past the table is ignored")
            << QByteArray(R"({\colortbl;\red255\green0\blue0;}\cf1 r\cf2 b)") << "b"
            << "" << 24 << false << false << QColor(255, 0, 0) << normal;
        QTest::newRow("bold and italic off") << QByteArray(R"(\b\i a\b0 b\i0 c)") << "b"
                                             << "" << 24 << false << true << none << normal;
        // \plain clears size, colour, position, bold and italic, and returns to the font \deff
        // names, Times here, not to the \f0 that the group had set.
        QTest::newRow("plain resets to the default font")
            << QByteArray(kHeaderSymbol) + kColorsRedGreen +
                   R"(\deff1{\f0\b\i\cf1\fs30\sub x\plain y}})"
            << "y"
            << "MS Times New Roman" << 24 << false << false << none << normal;
        // \deff1 comes before the table that names font 1, so the number has to be held until the
        // name is known.
        QTest::newRow("default font before any font word")
            << QByteArray(R"({\rtf1\deff1{\fonttbl{\f0 Arial;}{\f1 Times;}}x})") << "x"
            << "Times" << 24 << false << false << none << normal;
        // Zero, negative and very large sizes are dropped and the last good one, 30, stays. A size
        // such as 1 is accepted but raised to 15, as the next two rows show.
        QTest::newRow("size out of range ignored")
            << QByteArray(R"(\fs30 \fs0 \fs-4 \fs5000 x)") << "x"
            << "" << 30 << false << false << none << normal;
        QTest::newRow("fs1 raised to the floor") << QByteArray(R"(x{\fs1\sub a})") << "a"
                                                 << "" << 15 << false << false << none << sub;
        QTest::newRow("fs11 raised to the floor") << QByteArray(R"(x\fs11 a)") << "a"
                                                  << "" << 15 << false << false << none << normal;
        // Closing braces must pair with opening ones even beyond the depth at which formats are
        // kept. Otherwise the bold or the size 40 set at the bottom would leak to y, which must
        // have the plain 24.
        QTest::newRow("formatting past the nesting limit stays inside")
            << QByteArray(3000, '{') + R"(\b\cf1\fs40 x)" + QByteArray(3000, '}') + "y"
            << "y"
            << "" << 24 << false << false << none << normal;
    }
    void runFormats()
    {
        QFETCH(QByteArray, rtf);
        QFETCH(QString, needle);
        QFETCH(QString, face);
        QFETCH(int, halfPoints);
        QFETCH(bool, bold);
        QFETCH(bool, italic);
        QFETCH(QColor, color);
        QFETCH(RtfPosition, position);

        const std::vector<RtfRun> runs = parseRtf(rtf);
        const RtfRun* run = runAt(runs, needle);
        // Stops the test before the null pointer is used, and prints the parsed text to show what
        // the needle was sought in.
        QVERIFY2(run, qPrintable(plainText(runs)));
        QCOMPARE(run->face, face);
        QCOMPARE(run->halfPoints, halfPoints);
        QCOMPARE(run->bold, bold);
        QCOMPARE(run->italic, italic);
        // An invalid QColor in the row means that the run must carry no colour at all, which is
        // not the same as black. The components are compared just when there is one.
        QCOMPARE(run->color.has_value(), color.isValid());
        if (run->color)
            QCOMPARE(QColor(run->color->red, run->color->green, run->color->blue), color);
        QCOMPARE(run->position, position);
    }

    // A run as the parse stage delimits it: text under one format, a paragraph break carrying
    // the format the new paragraph starts with, and no more characters than input bytes.
    void runStructure()
    {
        // The first \par stands outside a group and the second inside the italic one, so that the
        // two breaks carry different formats.
        const QByteArray rtf = R"({\b a}{\b b\line c}\par{\i\fs40\par}d)";
        const std::vector<RtfRun> runs = parseRtf(rtf);
        QCOMPARE(plainText(runs), "ab" + QString(QChar::LineSeparator) + "c\n\nd");
        // Two groups with the same format join into one text run, with the \line inside it. Each
        // \par is a run of its own even next to another, so the count is 1 + 2 + 1.
        QCOMPARE(runs.size(), size_t(4));
        QCOMPARE(runs[0].text, "ab" + QString(QChar::LineSeparator) + "c");
        QVERIFY(runs[0].bold);
        QVERIFY(runs[1].paragraphBreak && runs[1].text.isEmpty() && !runs[1].bold);
        // The break is made while its group is still open, so it has the italic and the 40; the d
        // after the closing brace has neither.
        QVERIFY(runs[2].paragraphBreak && runs[2].italic && runs[2].halfPoints == 40);
        QVERIFY(!runs[3].paragraphBreak && !runs[3].italic && runs[3].text == "d");
    }

    // What the builder makes of a run: the family standing in for the face, the size in points,
    // the colour, and sub- and superscripts moved off the line at their own size instead of
    // the view's shrinking alignment.
    void documentFormats_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<QString>("needle");
        QTest::addColumn<QString>("family"); // "" for no family set
        // Points are half of the run's half points, so 24, the size when none is given, becomes
        // 12.0.
        QTest::addColumn<double>("points");
        QTest::addColumn<QColor>("color");
        QTest::addColumn<int>("shift"); // -1 lowered, 0 on the line, 1 raised

        const QByteArray header = QByteArray(kHeaderSymbol) + kColorsRedGreen;
        const QColor none;
        // The expected family is asked of familyFor, as its name differs from the face in the
        // file; what is tested is that the builder uses that mapping.
        QTest::newRow("plain") << header + R"(\fs20 ab})"
                               << "a" << familyFor("MS Sans Serif") << 10.0 << none << 0;
        QTest::newRow("Symbol is serif") << header + R"({\f2\fs30 w}})"
                                         << "ω" << familyFor("Symbol") << 15.0 << none << 0;
        QTest::newRow("coloured") << header + R"({\cf2 v}})"
                                  << "v" << familyFor("MS Sans Serif") << 12.0 << QColor(0, 155, 0)
                                  << 0;
        // \fs12 would be 6 points and leaves the parse stage as 15 half points, or 7.5. The
        // builder has a higher floor and brings it to 10.0.
        QTest::newRow("subscript") << header + R"(x{\sub\fs12 O}})"
                                   << "O" << familyFor("MS Sans Serif") << 10.0 << none << -1;
        QTest::newRow("superscript") << header + R"(c{\super 2}})"
                                     << "2" << familyFor("MS Sans Serif") << 12.0 << none << 1;
        QTest::newRow("no font table") << QByteArray("x") << "x"
                                       << "" << 12.0 << none << 0;
    }
    void documentFormats()
    {
        QFETCH(QByteArray, rtf);
        QFETCH(QString, needle);
        QFETCH(QString, family);
        QFETCH(double, points);
        QFETCH(QColor, color);
        QFETCH(int, shift);

        QTextDocument document;
        loadRtf(rtf, document);
        QVERIFY2(document.toPlainText().contains(needle), qPrintable(document.toPlainText()));
        const QTextCharFormat format = formatOf(document, needle);
        QCOMPARE(format.fontFamilies().toStringList(),
                 family.isEmpty() ? QStringList{} : QStringList{family});
        QCOMPARE(format.fontPointSize(), points);
        // Automatic colour must leave the brush unset, so that the view's own text colour applies;
        // an explicit black would not follow it.
        if (color.isValid())
            QCOMPARE(format.foreground().color(), color);
        else
            QVERIFY(!format.hasProperty(QTextFormat::ForegroundBrush));
        // The alignment must stay normal because Qt shrinks text set as sub- or superscript by
        // alignment. The shift is carried by the baseline offset instead.
        QCOMPARE(int(format.verticalAlignment()), int(QTextCharFormat::AlignNormal));
        // Reduces the offset to its sign, as the row fixes the direction and not the distance; in
        // Qt a positive offset raises the text.
        QCOMPARE(format.baselineOffset() < 0 ? -1 : format.baselineOffset() > 0 ? 1 : 0, shift);
    }

    // The size a run is drawn at, in whole pixels at 96 dpi, as the laid-out document gives it:
    // nothing is drawn below the statements' body size, 10 points (13 pixels), units and
    // sub- and superscripts included. Sizes that small once reached the fonts as points <= 0,
    // with a warning per run.
    void renderedPixelSize_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<QString>("needle");
        QTest::addColumn<double>("pixels");

        const QByteArray header = kHeaderSymbol;
        // At 96 dpi the floor of 10 points is 10 * 96 / 72 = 13.33, drawn as 13 whole pixels.
        QTest::newRow("fs10 subscript at the floor")
            << header + R"(\fs20 {\f2\fs30 w}{\sub\fs10 OA\sub z} = 3})"
            << "OA" << 13.0;
        QTest::newRow("fs12 subscript") << header + R"(\fs20 {\f1\i\fs30 x}{\sub\fs12 O} =1})"
                                        << "O" << 13.0;
        QTest::newRow("fs14 subscript") << header + R"(\fs20 {\f2\fs30 w}{\sub\fs14AB\sub\b z}.})"
                                        << "AB" << 13.0;
        QTest::newRow("fs14 superscript") << header + R"(\fs20 J = 5 {\fs14 kgm\super 2}})"
                                          << "2" << 13.0;
        QTest::newRow("fs20 text") << header + R"(\fs20 ab})"
                                   << "ab" << 13.0;
        QTest::newRow("fs1 before sub") << QByteArray(R"({\fs1\sub a})") << "a" << 13.0;
        QTest::newRow("fs2 before super") << QByteArray(R"({\fs2\super a})") << "a" << 13.0;
        // \fs0 is ignored, so the 20 from outside the group holds. That is 10 points, again 13
        // pixels.
        QTest::newRow("fs0 before sub keeps the size")
            << QByteArray(R"(\fs20 {\fs0\sub a})") << "a" << 13.0;
        QTest::newRow("fs8 text") << QByteArray(R"(\fs8 a)") << "a" << 13.0;
    }
    void renderedPixelSize()
    {
        QFETCH(QByteArray, rtf);
        QFETCH(QString, needle);
        QFETCH(double, pixels);

        // The pattern matches a warning with any text in it, so a complaint from the font code
        // fails the row. It has to be set before the document is loaded and drawn.
        QTest::failOnWarning(QRegularExpression("."));
        QTextDocument document;
        loadRtf(rtf, document);
        document.setTextWidth(230);
        QImage image(230, 100, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        // Drawing makes the document lay itself out and use its fonts, so warnings turn up here
        // and the glyph runs read below exist.
        document.drawContents(&painter);
        painter.end();

        // The needle's place in the whole text finds the block; it is then sought again inside
        // that block, because glyphRuns counts from the start of the block's own layout.
        const QTextBlock block = document.findBlock(int(document.toPlainText().indexOf(needle)));
        QVERIFY(block.isValid());
        const int at = int(block.text().indexOf(needle));
        QVERIFY(at >= 0);
        const QList<QGlyphRun> glyphs = block.layout()->glyphRuns(at, int(needle.size()));
        QVERIFY(!glyphs.isEmpty());
        // One needle can be split into several glyph runs, for instance when a fallback font
        // supplies a character, so the size is checked on each of them.
        for (const QGlyphRun& run : glyphs)
            QVERIFY2(qAbs(run.rawFont().pixelSize() - pixels) < 0.01,
                     qPrintable(QString::number(run.rawFont().pixelSize())));
    }

    // Each load replaces the whole content and leaves no undo step behind.
    void replacesContent()
    {
        QTextDocument document;
        // The old text has two paragraphs, so anything left of it would show up as extra blocks.
        document.setPlainText("old\ntext");
        loadRtf(QByteArray(R"({\rtf1 {\b new}\par})"), document);
        QCOMPARE(blocks(document), (QStringList{"new", ""}));
        QVERIFY(!document.isUndoAvailable());
        // Undo must still be switched on after the load: an empty history alone could also come
        // from a loader that turned it off and left it so.
        QVERIFY(document.isUndoRedoEnabled());
        loadRtf(QByteArray(R"({\rtf1 again})"), document);
        QCOMPARE(document.toPlainText(), QString("again"));
    }
};

// Fonts, text layout and painting need an application object, which this macro creates and
// QTEST_APPLESS_MAIN does not.
QTEST_MAIN(TestRtf)
#include "test_rtf.moc"
