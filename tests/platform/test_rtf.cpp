/*
 * Feeds RTF bytes to loadRtf and checks the QTextDocument it fills. Most cases are rows of bytes
 * and expected paragraphs, which checkBlocks compares block by block; the format cases look up one
 * character by a search string and compare its font, size, weight, colour and vertical position.
 * The inputs run from complete statement texts through single syntax rules to damaged input.
 * Shared header strings supply the font and colour tables that the numbers in the text refer to.
 */
#include "platform/fonts.h"
#include "platform/rtfreader.h"
#include "platform/textfile.h"

#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

using namespace mech;

namespace {

// A statement file as the problem windows write it: each line in the Windows Cyrillic code page,
// ended by CR LF.
QByteArray statementFile(const QStringList& lines)
{
    // The CR LF pairs added here are not text to the reader, so consecutive lines join into one
    // paragraph. Any blank between them must stand at the end of one line or the start of the
    // next.
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += TextFileWriter::encode(line) + "\r\n";
    return bytes;
}

// Encodes a fragment without adding a line end, for the cases that put a header and a body
// together by hand.
QByteArray cp1251(const QString& text)
{
    return TextFileWriter::encode(text);
}

// The outermost group stays open at the end of this header: the text that follows belongs to it
// and has to supply the closing brace.
const char* const kHeader1 = R"({\rtf1\ansi{\fonttbl{\f0\fnil MS Sans Serif;}})";
// Leaves the outer group open too. Font 0 is the sans face, font 1 the Times face and font 2 the
// Symbol face, whose Latin letters come out as Greek.
const char* const kHeaderSymbol =
    R"({\rtf1\ansi{\fonttbl{\f0\fnil MS Sans Serif;}{\f1\fnil MS Times New Roman;})"
    R"({\f2\froman\fprq2\fcharset2 Symbol;}})";
// The lone semicolon at the start is entry 0, the automatic colour, so \cf1 is red and \cf2 is
// green.
const char* const kColorsRedGreen = R"({\colortbl;\red255\green0\blue0;\red0\green155\blue0;})";
const char* const kColorsRedBlue = R"({\colortbl;\red255\green0\blue0;\red0\green0\blue255;})";

// The blocks of the document, one string each, with the raw characters (a non-breaking space
// stays U+00A0).
QStringList blocks(const QTextDocument& document)
{
    // Goes through the blocks because QTextDocument::toPlainText turns a non-breaking space into
    // an ordinary one and a line separator into a newline, and the cases must tell these apart.
    QStringList out;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        out << block.text();
    return out;
}

// Gives the format of the first character of the needle's first occurrence, or an empty format
// when the needle is absent. An empty format could pass for unformatted text, so a caller has to
// check first that the needle is there.
QTextCharFormat formatOf(QTextDocument& document, const QString& needle)
{
    const qsizetype at = document.toPlainText().indexOf(needle);
    if (at < 0)
        return {};
    QTextCursor cursor(&document);
    // A cursor without a selection reports the format of the character before it, so it must stand
    // one past the match: a needle at index 0 is read from position 1.
    cursor.setPosition(int(at) + 1);
    return cursor.charFormat();
}

const QChar kNbsp(0x00A0);

} // namespace

class TestRtf : public QObject
{
    Q_OBJECT

    void addBlocksColumns()
    {
        // Kept outside the private slots, like checkBlocks, so that Qt Test does not run it as a
        // test of its own. The column names must match those that checkBlocks fetches.
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<QStringList>("expected");
    }

    // A failed comparison returns from this helper alone, not from its caller. The slots that use
    // it do nothing after the call, so nothing runs on after a failure.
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
        // In the first row each backslash followed by a blank gives one non-breaking space. The
        // further blank after the second pair is ordinary text, so the paragraph starts with two
        // U+00A0 and then a plain blank.
        const QString nb2 = QString(2, kNbsp);

        // The \par words inside the italic group break paragraphs while the group is still open.
        // The blank before the first \par stays at the end of its paragraph.
        QTest::newRow("three forces")
            << statementFile({
                   kHeader1,
                   R"(\fs20 Даны  величины трех сил, параллельных координатным осям: \par)",
                   R"({\i P=10,\par Q=-20,\par F=30.\par}\ \  Найти скалярный инвариант системы сил. )",
                   " Отметки на осях даны в метрах, силы - в ньютонах.",
                   "}",
               })
            << QStringList{"Даны  величины трех сил, параллельных координатным осям: ", "P=10,",
                           "Q=-20,", "F=30.",
                           nb2 + " Найти скалярный инвариант системы сил. "
                                 " Отметки на осях даны в метрах, силы - в ньютонах."};

        // "BO=" and "6," stand on separate lines of the file and must join as "BO=6,". The braces
        // around F=50 hold no control word and simply vanish, and the letter a in font 2 becomes
        // α.
        QTest::newRow("moment of a force")
            << statementFile({
                   R"({\rtf1\ansi{\fonttbl{\f0\fnil MS Sans Serif;}{\f2\froman\fprq2\fcharset2 Symbol;}})",
                   R"(\fs20 Найти момент силы {F=50} относительно точки A. Даны размеры:  BO=)",
                   "6,  AB=8.  Сила дана в ньютонах, размеры - в метрах.",
                   R"(\par sin{\f2\fs20 a}=0.6,\par cos{\f2\fs20 a}=0.8)",
                   "}",
               })
            << QStringList{"Найти момент силы F=50 относительно точки A. Даны размеры:  BO=6,  "
                           "AB=8.  Сила дана в ньютонах, размеры - в метрах.",
                           "sinα=0.6,", "cosα=0.8"};

        // The line end after ".\par" delimits the word, so the blank that opens the next line is
        // text and begins the last paragraph. In \fs14AB the number stops at the letter, which
        // leaves AB as text.
        QTest::newRow("four-bar linkage")
            << statementFile({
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
                           "xA =2, yA =4", "xC =8, yC =1 и угловая скорость ωOAz = -3рад/с.",
                           " Найти угловую скорость ωABz."};

        // Blanks on both sides of a line end are both kept: one after "стрелки" and one before "с"
        // give two in the result.
        QTest::newRow("point on a ring")
            << statementFile({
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

        // In "{ \fs14 см/c.}" the blank before the control word is text and the one after it is a
        // delimiter. Together with the blank after 40 this makes two blanks between 40 and the
        // unit.
        QTest::newRow("two blocks and a load")
            << statementFile({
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

        QTest::newRow("truss under two loads")
            << statementFile({
                   R"({\rtf1\ansi{\fonttbl{\f0\fnil MS Sans Serif;}{\f1\fnil MS Times New Roman;}})" +
                       QString(kColorsRedBlue),
                   R"(\fs20 Найти усилие (в кН)\par в стержне {\cf1 4}.)",
                   R"(\par {\cf2 F} =12 {\fs14 кН},)",
                   R"(\par {\cf2 P} =160 {\fs14 кН}.)",
                   "}",
               })
            << QStringList{"Найти усилие (в кН)", "в стержне 4.", "F =12 кН,", "P =160 кН."};

        // The superscript 2 arrives as an ordinary digit, "м/c2": its raised position belongs to
        // the character format, which this comparison of plain strings does not see.
        QTest::newRow("generalized force")
            << statementFile({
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

        // Two blanks end one line and two begin the next, so four stand before "V=6". The blank
        // after the last comma also stays, at the end of the paragraph.
        QTest::newRow("kinetic energy, trapezoid")
            << statementFile({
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
        // The number takes the digits 14 and ends at A, which is not swallowed as a delimiter.
        QTest::newRow("word ends at a letter after digits")
            << QByteArray(R"({\fs14AB})") << QStringList{"AB"};
        QTest::newRow("one blank delimits, the next is text")
            << QByteArray(R"(\b  x\b0 y)") << QStringList{" xy"};
        QTest::newRow("negative number") << QByteArray(R"(\li-120x)") << QStringList{"x"};
        // A hyphen belongs to the control word only when a digit follows it, as in the row above;
        // here \b ends before it.
        QTest::newRow("hyphen without digits is text")
            << QByteArray(R"(\b-x)") << QStringList{"-x"};
        // A CR LF pair, a lone LF and a lone CR are all dropped, without leaving a blank in their
        // place.
        QTest::newRow("CR and LF are not text")
            << QByteArray("ab\r\ncd\ne\rf") << QStringList{"abcdef"};
        QTest::newRow("escaped braces and backslash")
            << QByteArray(R"(\{a\}\\b)") << QStringList{"{a}\\b"};
        // The hex digits may be in either case: F1 and f1 both give the letter с.
        QTest::newRow("hex escapes are CP1251")
            << QByteArray(R"(\'cc\'e0\'F1\'f1\'e0)") << QStringList{"Масса"};
        QTest::newRow("CP1251 bytes") << cp1251("Ферма") << QStringList{"Ферма"};
        QTest::newRow("visible blanks")
            << QByteArray(R"(a\ \ b\~c)") << QStringList{"a" + nb + nb + "b" + nb + "c"};
        QTest::newRow("optional hyphen shows nothing")
            << QByteArray(R"(ab\-cd)") << QStringList{"abcd"};
        // Two \par in a row leave an empty paragraph between them, and one at the very end opens
        // an empty last paragraph.
        QTest::newRow("paragraphs")
            << QByteArray(R"(a\par\par b\par)") << QStringList{"a", "", "b", ""};
        // The backslash and the CR LF after it make one paragraph break, not two.
        QTest::newRow("backslash before a line end is a paragraph")
            << QByteArray("a\\\r\nb") << QStringList{"a", "b"};
        QTest::newRow("line break stays in the paragraph")
            << QByteArray(R"(a\line b)") << QStringList{"a" + QString(QChar::LineSeparator) + "b"};
        QTest::newRow("tab") << QByteArray(R"(a\tab b)") << QStringList{"a\tb"};
        // A group that starts with \* and an unknown word is hidden whole, including the nested
        // {y} and the z after it. Text resumes with w once that group closes.
        QTest::newRow("hidden destinations")
            << QByteArray(R"({\rtf1{\*\generator Writer 1.0;}{\info{\title T}}{\stylesheet{\s0 )"
                          R"(Normal;}}x{\*\unknown{y}z}w})")
            << QStringList{"xw"};
        QTest::newRow("font and colour tables are not text")
            << QByteArray(kHeaderSymbol) + kColorsRedGreen + "t}" << QStringList{"t"};
        // The fonts here have no braces of their own; the semicolon ends each entry. Font 1 counts
        // as Symbol by its charset 2 although its name is another, so w becomes ω under \f1 and
        // stays w under \f0.
        QTest::newRow("flat font table")
            << QByteArray(R"({\fonttbl\f0\fswiss Arial;\f1\fcharset2 Glyphs;}\f1 w\f0 w)")
            << QStringList{"ωw"};
        // The name is enough without any charset. The group's end brings the earlier font back, so
        // the second "aw" stays Latin.
        QTest::newRow("Symbol by name")
            << QByteArray(R"({\fonttbl{\f5 Symbol;}}{\f5 aw}aw)") << QStringList{"αωaw"};
        QTest::newRow("Symbol face keeps digits and Cyrillic")
            << QByteArray(kHeaderSymbol) + cp1251(R"({\f2 q1=ж}})") << QStringList{"θ1=ж"};
        // Neither the charset nor the name marks this font as Symbol, so its letters are left as
        // they are.
        QTest::newRow("charset 1 is not Symbol")
            << QByteArray(R"({\fonttbl{\f2\fnil\fcharset1 GreekMathSymbols;}}{\f2 w})")
            << QStringList{"w"};
        // A number goes with its word even when the word is unknown: neither 123 nor -5 may show
        // up as text.
        QTest::newRow("unknown words are skipped")
            << QByteArray(R"(\pard\plain\ql\unknownword123 a\zz-5 b)") << QStringList{"ab"};
    }
    void syntax() { checkBlocks(); }

    // Input no statement file contains: nothing may crash, and what text there is shows.
    void brokenInput_data()
    {
        addBlocksColumns();
        // A QTextDocument without text still has one block, so the expected list holds one empty
        // string and is not itself empty.
        QTest::newRow("empty") << QByteArray() << QStringList{""};
        QTest::newRow("only braces") << QByteArray("{}{{}}") << QStringList{""};
        QTest::newRow("group never closed")
            << QByteArray(R"({\rtf1 {\b abc)") << QStringList{"abc"};
        // A closing brace without an open group is passed over, and the text after it still shows.
        QTest::newRow("stray closing braces")
            << QByteArray(R"(}}a}{\b b}}c)") << QStringList{"abc"};
        QTest::newRow("backslash at the end") << QByteArray("ab\\") << QStringList{"ab"};
        QTest::newRow("word cut at the end") << QByteArray(R"(ab\fs)") << QStringList{"ab"};
        // No digit follows the hyphen, so it is shown as text, just as it is before a letter.
        QTest::newRow("number cut at the end") << QByteArray(R"(ab\fs-)") << QStringList{"ab-"};
        // An incomplete escape loses its backslash and quote, and the characters after them show
        // as text.
        QTest::newRow("hex escape cut short") << QByteArray(R"(ab\'4)") << QStringList{"ab4"};
        QTest::newRow("hex escape not hex") << QByteArray(R"(a\'zzb)") << QStringList{"azzb"};
        // The numbers with twenty nines exceed even a 64-bit integer. The font table and the later
        // \f must still arrive at the same font, or the letter a would not become α.
        QTest::newRow("huge numbers")
            << QByteArray(R"({\fonttbl{\f99999999999999999999 Symbol;}}\fs99999999999999999999 )"
                          R"(\cf-99999999999999 \f99999999999999999999 a)")
            << QStringList{"α"};
        // The whole run up to the blank is one unknown word. Its ending "par" must not be taken
        // for a paragraph break, which would give a second block.
        QTest::newRow("very long word")
            << QByteArray("\\" + QByteArray(100000, 'p') + "ar x") << QStringList{"x"};
        // The length 6 is passed because the constructor would otherwise stop at the zero byte.
        // The literal is split before c, since c is a hex digit and would be read as part of \x7f.
        QTest::newRow("control bytes") << QByteArray("a\0b\x01\x7f"
                                                     "c",
                                                     6)
                                       << QStringList{"abc"};
        QTest::newRow("colour index past the table")
            << QByteArray(R"({\colortbl;\red1\green2\blue3;}\cf7 a)") << QStringList{"a"};
        // Without an enclosing group there is nothing for these words to hide, so the text after
        // them shows.
        QTest::newRow("font table word outside any group")
            << QByteArray(R"(\fonttbl\colortbl\*text)") << QStringList{"text"};
        // The depth has to be counted correctly even at 100000 groups: the word after the last
        // brace must still come out as ordinary text.
        QTest::newRow("deep nesting")
            << QByteArray(100000, '{') + "deep" + QByteArray(100000, '}') + "after"
            << QStringList{"deepafter"};
    }
    void brokenInput() { checkBlocks(); }

    void formats_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<QString>("needle"); // the first character of its first occurrence
        QTest::addColumn<QString>("face");   // "" for no family set
        QTest::addColumn<double>("points");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("italic");
        QTest::addColumn<QColor>("color"); // invalid: the view's own text colour
        QTest::addColumn<int>("alignment");

        // RTF gives \fs in half points, so \fs20 is expected below as 10.0 points and \fs14 as
        // 7.0.
        const QByteArray ring = QByteArray(kHeaderSymbol) + kColorsRedGreen +
                                cp1251(R"(\fs20 Кольцо радиуса {\cf2\b R}=20 {\fs14 см}, )"
                                       R"({\f2\fs20 w}{\sub z} =2}})");
        const int normal = QTextCharFormat::AlignNormal;
        const int sub = QTextCharFormat::AlignSubScript;
        const int super = QTextCharFormat::AlignSuperScript;
        const QColor none;
        const QString sans = "MS Sans Serif";
        // The header names this font "MS Times New Roman", but familyFor gives the same family for
        // both names, so the short one serves as the expected face.
        const QString serif = "Times";

        QTest::newRow("plain text of the statement")
            << ring << "Кольцо" << sans << 10.0 << false << false << none << normal;
        QTest::newRow("green bold letter")
            << ring << "R" << sans << 10.0 << true << false << QColor(0, 155, 0) << normal;
        // The needle is the text right after the group of the green bold R: colour and weight must
        // both be back to what they were before it.
        QTest::newRow("group end restores")
            << ring << "=20" << sans << 10.0 << false << false << none << normal;
        QTest::newRow("small unit")
            << ring << "см" << sans << 7.0 << false << false << none << normal;
        // The search is for ω because the document holds the converted letter; the Symbol face
        // itself is replaced by the Times family.
        QTest::newRow("Symbol letter is serif")
            << ring << "ω" << serif << 10.0 << false << false << none << normal;
        // \sub changes the vertical alignment and leaves the point size alone, so z keeps the 10
        // points set at the start.
        QTest::newRow("subscript") << ring << "z" << sans << 10.0 << false << false << none << sub;

        const QByteArray linkage =
            QByteArray(kHeaderSymbol) +
            cp1251(
                R"(\fs20 Даны\par{\f1\i\fs30 x}{\sub\fs12 O} =1 {\f2\fs30 w}{\sub\fs14AB\sub\b z}})");
        QTest::newRow("Times italic coordinate")
            << linkage << "xO" << serif << 15.0 << false << true << none << normal;
        QTest::newRow("subscript in small type")
            << linkage << "O =" << sans << 6.0 << false << false << none << sub;
        QTest::newRow("size word delimited by a letter")
            << linkage << "AB" << sans << 7.0 << false << false << none << sub;
        // The z stands in the same group as AB: it inherits the 7 points from \fs14 and adds bold.
        QTest::newRow("bold subscript")
            << linkage << "z" << sans << 7.0 << true << false << none << sub;

        const QByteArray truss =
            QByteArray(
                R"({\rtf1\ansi{\fonttbl{\f0\fnil MS Sans Serif;}{\f1\fnil MS Times New Roman;}})") +
            kColorsRedBlue + cp1251(R"(\fs20 в стержне {\cf1 7}.\par {\cf2 F} =12})");
        QTest::newRow("red bar number")
            << truss << "7" << sans << 10.0 << false << false << QColor(255, 0, 0) << normal;
        QTest::newRow("blue load letter")
            << truss << "F" << sans << 10.0 << false << false << QColor(0, 0, 255) << normal;

        // The input has no font table, so no family is expected. The 2 has 10 points because the 8
        // points of \fs16 end with their group.
        QTest::newRow("superscript") << QByteArray(R"(\fs20 {\fs16 m/c}{\super 2}.)") << "2"
                                     << "" << 10.0 << false << false << none << super;
        QTest::newRow("no super or sub") << QByteArray(R"(\super a\nosupersub b)") << "b"
                                         << "" << 12.0 << false << false << none << normal;
        QTest::newRow("twelve points before any size")
            << QByteArray("x") << "x"
            << "" << 12.0 << false << false << none << normal;
        // Entry 0 of this table is empty, so \cf0 must take the red away again and leave no colour
        // set at all.
        QTest::newRow("colour 0 is automatic") << QByteArray(kColorsRedGreen) + R"(\cf1 r\cf0 a)"
                                               << "a"
                                               << "" << 12.0 << false << false << none << normal;
        // With no semicolon before the first colour, entry 0 is a real colour and \cf0 selects it.
        QTest::newRow("colour table with a colour at 0")
            << QByteArray(R"({\colortbl\red1\green2\blue3;}\cf0 a)") << "a"
            << "" << 12.0 << false << false << QColor(1, 2, 3) << normal;
        // The table has entries 0 and 1; \cf2 changes nothing, so the red from \cf1 stays in
        // force.
        QTest::newRow("colour past the table is ignored")
            << QByteArray(R"({\colortbl;\red255\green0\blue0;}\cf1 r\cf2 b)") << "b"
            << "" << 12.0 << false << false << QColor(255, 0, 0) << normal;
        QTest::newRow("bold and italic off") << QByteArray(R"(\b\i a\b0 b\i0 c)") << "b"
                                             << "" << 12.0 << false << true << none << normal;
        // \plain clears bold, italic, colour, size and subscript together, and goes back to font 1
        // named by \deff1, not to font 0 set in the group.
        QTest::newRow("plain resets to the default font")
            << QByteArray(kHeaderSymbol) + kColorsRedGreen +
                   R"(\deff1{\f0\b\i\cf1\fs30\sub x\plain y}})"
            << "y" << serif << 12.0 << false << false << none << normal;
        // \deff1 comes before the font table here, so its number can be matched to a face only
        // after the table has been read.
        QTest::newRow("default font before any font word")
            << QByteArray(R"({\rtf1\deff1{\fonttbl{\f0 Arial;}{\f1 Times;}}x})") << "x" << serif
            << 12.0 << false << false << none << normal;
        // Zero, a negative size and 5000 are each ignored, so the 30 half points set first still
        // apply: 15.0 points.
        QTest::newRow("size out of range ignored")
            << QByteArray(R"(\fs30 \fs0 \fs-4 \fs5000 x)") << "x"
            << "" << 15.0 << false << false << none << normal;
        // The bold, red and large type set inside 3000 nested groups must not leak out to the y
        // after the last closing brace.
        QTest::newRow("formatting past the nesting limit stays inside")
            << QByteArray(3000, '{') + R"(\b\cf1\fs40 x)" + QByteArray(3000, '}') + "y"
            << "y"
            << "" << 12.0 << false << false << none << normal;
    }
    void formats()
    {
        QFETCH(QByteArray, rtf);
        QFETCH(QString, needle);
        QFETCH(QString, face);
        QFETCH(double, points);
        QFETCH(bool, bold);
        QFETCH(bool, italic);
        QFETCH(QColor, color);
        QFETCH(int, alignment);

        QTextDocument document;
        loadRtf(rtf, document);
        // Checked before formatOf, which returns an empty format for a missing needle; on failure
        // the message shows the text that was loaded.
        QVERIFY2(document.toPlainText().contains(needle), qPrintable(document.toPlainText()));
        const QTextCharFormat format = formatOf(document, needle);
        QCOMPARE(format.fontFamilies().toStringList(),
                 face.isEmpty() ? QStringList{} : QStringList{familyFor(face)});
        QCOMPARE(format.fontPointSize(), points);
        QCOMPARE(format.fontWeight() >= QFont::Bold, bold);
        QCOMPARE(format.fontItalic(), italic);
        // For automatic colour the foreground property must be absent altogether: an explicit
        // black would look the same on white but would override the view's own text colour.
        if (color.isValid())
            QCOMPARE(format.foreground().color(), color);
        else
            QVERIFY(!format.hasProperty(QTextFormat::ForegroundBrush));
        QCOMPARE(int(format.verticalAlignment()), alignment);
    }

    // Each load replaces the whole content and leaves no undo step behind.
    void replacesContent()
    {
        QTextDocument document;
        document.setPlainText("old\ntext");
        loadRtf(QByteArray(R"({\rtf1 {\b new}\par})"), document);
        QCOMPARE(blocks(document), (QStringList{"new", ""}));
        // Undo stays switched on, yet there is no step to take back, so an undo after loading
        // cannot bring the previous text into view.
        QVERIFY(!document.isUndoAvailable());
        QVERIFY(document.isUndoRedoEnabled());
        loadRtf(QByteArray(R"({\rtf1 again})"), document);
        QCOMPARE(document.toPlainText(), QString("again"));
    }
};

QTEST_MAIN(TestRtf)
#include "test_rtf.moc"
