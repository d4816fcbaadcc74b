// SPDX-License-Identifier: GPL-3.0-or-later
#include "services.h"

#include "platform/fonts.h"
#include "platform/journal.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QTranslator>

namespace mech {

namespace {

Services* g_installed = nullptr;

// A Yes/No question that tells a close by its window from No. Qt answers such a close with
// the box's escape button, which is No; the question counts it as no answer at all. Escape
// still presses No.
class QuestionBox : public QMessageBox
{
public:
    using QMessageBox::QMessageBox;
    bool closedByWindow = false;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        closedByWindow = true;
        QMessageBox::closeEvent(event);
    }
};

// Hours through the day and minutes/seconds with digits of every shape: enough to meet
// every AM/PM word and the widest digits of a face.
QList<QTime> sampleTimes()
{
    QList<QTime> times;
    for (int h = 0; h < 24; ++h) {
        for (int ms : {0, 8, 22, 33, 44, 55, 58, 59})
            times << QTime(h, ms, ms);
    }
    return times;
}

// A box with the one button "ОК", in Cyrillic as Russian desktops write it; Qt's Russian
// texts keep the Latin "OK".
void showMessage(QMessageBox::Icon icon, QWidget* parent, const QString& title, const QString& text)
{
    QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("ОК"));
    box.exec();
}

} // namespace

Services& Services::current()
{
    static DesktopServices desktop;
    return g_installed ? *g_installed : desktop;
}

Services::~Services()
{
    if (g_installed == this)
        g_installed = nullptr;
}

void Services::install(Services* services)
{
    g_installed = services;
}

quint64 Services::monotonicUsec()
{
    return monotonicClockUsec();
}

QString Services::selectionText()
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard->supportsSelection() ? clipboard->text(QClipboard::Selection) : QString();
}

namespace {

QStringList sampleTexts(const ClockFormat& format)
{
    QStringList texts;
    for (const QTime& time : sampleTimes())
        texts << format.text(time);
    return texts;
}

QString widestOf(const QStringList& texts)
{
    const QFontMetrics metrics(clockFont());
    QString widest;
    int widestWidth = -1;
    for (const QString& shown : texts) {
        const int width = metrics.horizontalAdvance(shown);
        if (width > widestWidth) {
            widest = shown;
            widestWidth = width;
        }
    }
    return widest;
}

} // namespace

QString ClockFormat::widest() const
{
    return widestOf(sampleTexts(*this));
}

DesktopServices::DesktopServices(TextCheck timeWritable)
    : DesktopServices(&QTime::currentTime, QLocale::system(), std::move(timeWritable))
{
}

DesktopServices::DesktopServices(std::function<QTime()> clock, const QLocale& locale,
                                 TextCheck timeWritable)
    : m_clock(std::move(clock)), m_locale(locale), m_timeWritable(std::move(timeWritable))
{
}

Reply DesktopServices::askYesNo(QWidget* parent, const QString& text)
{
    QuestionBox box(QMessageBox::NoIcon, QApplication::applicationDisplayName(), text,
                    QMessageBox::Yes | QMessageBox::No, parent);
    box.setObjectName(QStringLiteral("QuestionBox"));
    box.button(QMessageBox::Yes)->setText(QStringLiteral("Да"));
    box.button(QMessageBox::No)->setText(QStringLiteral("Нет"));
    // Wide enough that the title bar shows the whole application title beside its buttons,
    // not a shortened one, under the desktop's window manager and under Qt's own decorations
    // on Wayland (the exam session), whose buttons take more room. The width goes to an empty row
    // under the text, not to the text's label: the box then still wraps a long question within its
    // own readable width.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        const int titleWidth = box.fontMetrics().horizontalAdvance(box.windowTitle()) + 170;
        grid->addItem(new QSpacerItem(titleWidth, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
    box.exec();
    if (box.closedByWindow)
        return Reply::Closed;
    if (box.clickedButton() == box.button(QMessageBox::Yes))
        return Reply::Yes;
    if (box.clickedButton() == box.button(QMessageBox::No))
        return Reply::No;
    return Reply::Closed;
}

void DesktopServices::information(QWidget* parent, const QString& title, const QString& text)
{
    showMessage(QMessageBox::Information, parent, title, text);
}

void DesktopServices::error(QWidget* parent, const QString& text)
{
    showMessage(QMessageBox::Critical, parent, QApplication::applicationDisplayName(), text);
}

void DesktopServices::beep()
{
    QApplication::beep();
}

void DesktopServices::alert()
{
    QApplication::beep();
}

QString DesktopServices::timeOfDay()
{
    return clockFormat().text(m_clock());
}

QString DesktopServices::timeOfDayText(QTime time)
{
    return clockFormat().text(time);
}

QString DesktopServices::widestTimeOfDay()
{
    return clockFormat().widest();
}

const ClockFormat& DesktopServices::clockFormat()
{
    if (!m_format)
        m_format = mech::clockFormat(m_locale, m_timeWritable);
    return *m_format;
}

namespace {

// One stretch of the format outside quotes without the zone: its letters go, then brackets
// left empty, then blanks left doubled become one.
QString withoutZone(QStringView part)
{
    QString letters;
    letters.reserve(part.size());
    for (const QChar c : part) {
        if (c != QLatin1Char('t'))
            letters += c;
    }
    QString bracketed;
    bracketed.reserve(letters.size());
    for (qsizetype i = 0; i < letters.size(); ++i) {
        const QChar c = letters[i];
        if (c == QLatin1Char('(') || c == QLatin1Char('[')) {
            const QChar close = c == QLatin1Char('(') ? QLatin1Char(')') : QLatin1Char(']');
            qsizetype j = i + 1;
            while (j < letters.size() && letters[j].isSpace())
                ++j;
            if (j < letters.size() && letters[j] == close) {
                i = j;
                continue;
            }
        }
        bracketed += c;
    }
    QString result;
    result.reserve(bracketed.size());
    for (qsizetype i = 0; i < bracketed.size(); ++i) {
        if (!bracketed[i].isSpace()) {
            result += bracketed[i];
            continue;
        }
        qsizetype j = i;
        while (j < bracketed.size() && bracketed[j].isSpace())
            ++j;
        result += j - i > 1 ? QChar(QLatin1Char(' ')) : bracketed[i];
        i = j - 1;
    }
    return result;
}

bool blankOrComma(QChar c)
{
    return c.isSpace() || c == QLatin1Char(',');
}

// Whether Qt formats every letter outside quotes as part of a time: hours, minutes, seconds,
// milliseconds, AM/PM and the zone. Any other letter (a day period "B", say) Qt would print
// as itself.
bool onlyTimeLetters(const QString& format)
{
    bool quoted = false;
    for (const QChar c : format) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        else if (!quoted && c.isLetter() && c.unicode() < 128 &&
                 !QStringView(u"hHmszaApPt").contains(c))
            return false;
    }
    return true;
}

} // namespace

QString longTimeFormat(const QLocale& locale)
{
    const QString format = locale.timeFormat(QLocale::LongFormat);
    // Outside the quoted literals: the zone's letters go, then brackets left empty, a comma
    // or blanks left at either end and blanks left doubled. Plain loops: regular expressions
    // would be compiled and run at every start for this alone.
    QString joined;
    joined.reserve(format.size());
    qsizetype from = 0;
    for (bool outside = true;; outside = !outside) {
        const qsizetype quote = format.indexOf(QLatin1Char('\''), from);
        const QStringView part = QStringView(format).mid(from, quote < 0 ? -1 : quote - from);
        joined += outside ? withoutZone(part) : part.toString();
        if (quote < 0)
            break;
        joined += QLatin1Char('\'');
        from = quote + 1;
    }
    qsizetype begin = 0;
    qsizetype end = joined.size();
    while (begin < end && blankOrComma(joined[begin]))
        ++begin;
    while (end > begin && blankOrComma(joined[end - 1]))
        --end;
    return joined.mid(begin, end - begin);
}

ClockFormat clockFormat(const QLocale& locale, const TextCheck& writable)
{
    const ClockFormat fallback{QLocale::c(), QStringLiteral("H:mm:ss")};
    ClockFormat own{locale, longTimeFormat(locale)};
    if (!own.format.contains(QLatin1Char('s')) || !onlyTimeLetters(own.format))
        return fallback;
    // One time in every hour, with minutes and seconds equal to the hour, writes every digit
    // and the words of both halves of the day: every character the format can give, and its
    // longest texts. No font is needed, so the choice costs the start next to nothing.
    QString written;
    qsizetype longest = 0;
    for (int h = 0; h < 24; ++h) {
        const QString text = own.text(QTime(h, h, h));
        longest = qMax(longest, text.size());
        written += text;
    }
    if (longest > ClockMaxLength || (writable && !writable(written)))
        return fallback;
    return own;
}

QFont clockFont()
{
    QFont font = qtPixelFont(QStringLiteral("MS Sans Serif"), 17);
    font.setItalic(true);
    return font;
}

int clockPanelWidth(const QString& widestTime)
{
    // The raised frame takes a pixel on either side; the italic's last stroke leans a few
    // pixels past its advance.
    return qBound(kClockPanelMinWidth, QFontMetrics(clockFont()).horizontalAdvance(widestTime) + 8,
                  ClockPanelMaxWidth);
}

bool installRussianQtTexts(QCoreApplication& app)
{
    auto* translator = new QTranslator(&app);
    if (!translator->load(QStringLiteral("qtbase_ru"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

} // namespace mech
