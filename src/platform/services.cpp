#include "services.h"

#include "platform/fonts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>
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

bool writableInCp1251(const QString& text)
{
    QStringEncoder encoder("windows-1251");
    const QByteArray bytes = encoder.encode(text);
    QStringDecoder decoder("windows-1251");
    return !encoder.hasError() && QString(decoder.decode(bytes)) == text;
}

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

void Services::install(Services* services)
{
    g_installed = services;
}

QString Services::selectionText()
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard->supportsSelection() ? clipboard->text(QClipboard::Selection) : QString();
}

QString ClockFormat::widest() const
{
    const QFontMetrics metrics(clockFont());
    QString widest;
    int widestWidth = -1;
    for (const QTime& time : sampleTimes()) {
        const QString shown = text(time);
        const int width = metrics.horizontalAdvance(shown);
        if (width > widestWidth) {
            widest = shown;
            widestWidth = width;
        }
    }
    return widest;
}

DesktopServices::DesktopServices() : DesktopServices(&QTime::currentTime, QLocale::system()) {}

DesktopServices::DesktopServices(std::function<QTime()> clock, const QLocale& locale)
    : m_clock(std::move(clock)), m_locale(locale)
{
}

Reply DesktopServices::askYesNo(QWidget* parent, const QString& text)
{
    QuestionBox box(QMessageBox::NoIcon, QApplication::applicationDisplayName(), text,
                    QMessageBox::Yes | QMessageBox::No, parent);
    box.setObjectName(QStringLiteral("QuestionBox"));
    box.button(QMessageBox::Yes)->setText(QStringLiteral("Да"));
    box.button(QMessageBox::No)->setText(QStringLiteral("Нет"));
    // Wide enough that the desktop's title bar shows the whole application title beside its
    // buttons, not a shortened one.
    if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
        label->setMinimumWidth(box.fontMetrics().horizontalAdvance(box.windowTitle()) + 120);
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

QString DesktopServices::widestTimeOfDay()
{
    return clockFormat().widest();
}

const ClockFormat& DesktopServices::clockFormat()
{
    if (!m_format)
        m_format = mech::clockFormat(m_locale);
    return *m_format;
}

QString longTimeFormat(const QLocale& locale)
{
    const QString format = locale.timeFormat(QLocale::LongFormat);
    // Outside the quoted literals: the zone's letters go, then brackets left empty, a comma
    // or blanks left at either end and blanks left doubled.
    static const QRegularExpression zone(QStringLiteral("t+"));
    static const QRegularExpression emptyBrackets(QStringLiteral("\\(\\s*\\)|\\[\\s*\\]"));
    static const QRegularExpression blanks(QStringLiteral("\\s{2,}"));
    QStringList parts = format.split(QLatin1Char('\''));
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        parts[i].remove(zone);
        parts[i].remove(emptyBrackets);
        parts[i].replace(blanks, QStringLiteral(" "));
    }
    QString result = parts.join(QLatin1Char('\''));
    static const QRegularExpression ends(QStringLiteral("^[\\s,]+|[\\s,]+$"));
    result.remove(ends);
    return result;
}

ClockFormat clockFormat(const QLocale& locale)
{
    const ClockFormat fallback{QLocale::c(), QStringLiteral("H:mm:ss")};
    const ClockFormat own{locale, longTimeFormat(locale)};
    if (!own.format.contains(QLatin1Char('s')))
        return fallback;
    QStringList texts;
    for (const QTime& time : sampleTimes())
        texts << own.text(time);
    if (!writableInCp1251(texts.join(QLatin1Char('\n'))))
        return fallback;
    if (clockPanelWidth(own.widest()) > ClockPanelMaxWidth)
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
    return qMax(90, QFontMetrics(clockFont()).horizontalAdvance(widestTime) + 8);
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
