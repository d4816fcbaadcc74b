// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTime>

#include <functional>
#include <optional>

class QCoreApplication;
class QFont;
class QWidget;

namespace mech {

enum class Reply
{
    Yes,
    No,
    Closed // the box was closed by its window (title-bar button, the desktop's close key)
};

// What the program asks of the desktop beyond its windows: modal boxes, sounds and the time of
// day. The program reaches them through the one current instance, so tests put in a scripted
// one and no test blocks on a box or waits for the clock.
class Services
{
public:
    // An installed instance uninstalls itself when it ends.
    virtual ~Services();

    // A question with Yes and No and no icon, captioned with the application title. Escape
    // answers No; closing the box by its window is no answer (Closed).
    virtual Reply askYesNo(QWidget* parent, const QString& text) = 0;
    virtual void information(QWidget* parent, const QString& title, const QString& text) = 0;
    virtual void error(QWidget* parent, const QString& text) = 0;
    // The short beep of a refused key.
    virtual void beep() = 0;
    // The alert sound after the time is up.
    virtual void alert() = 0;
    // The time of day in the system's long time format: hours, minutes and seconds.
    virtual QString timeOfDay() = 0;
    // The same text for another time of day (the deadline of a run closed later).
    virtual QString timeOfDayText(QTime time) { return time.toString(QStringLiteral("H:mm:ss")); }
    // The date and time now, with the system's time zone: when a run starts, how long ago a
    // cut run started.
    virtual QDateTime now() { return QDateTime::currentDateTime(); }
    // Microseconds of the system's monotonic clock: the countdown follows it, so a program
    // stopped for a while (Ctrl+Z, a suspended process) or a clock set back gains no time.
    virtual quint64 monotonicUsec();
    // The widest text timeOfDay can give, for sizing the clock's panel.
    virtual QString widestTimeOfDay() { return timeOfDay(); }
    // The text of the desktop's selection, which a middle click pastes; empty where the
    // desktop keeps none.
    virtual QString selectionText();

    static Services& current();
    // Installs a replacement (nullptr restores the desktop one); the caller keeps ownership.
    static void install(Services* services);
};

// How the clock and the log write the time of day.
struct ClockFormat
{
    QLocale locale; // gives the digits and the AM/PM words
    QString format;

    QString text(QTime time) const { return locale.toString(time, format); }
    // Of all the times of day the one whose text is widest in clockFont(). Measures some
    // two hundred texts in the clock's italic face: for the clock's first text, not the start.
    QString widest() const;
};

// Whether a file can hold a text as it is written.
using TextCheck = std::function<bool(const QString&)>;

// The desktop implementation on Qt. The time of day keeps the locale's long format where
// timeWritable takes every text of it (the exam gives the check of its log's code page, as the
// log writes these times); without a check any format with seconds is kept.
class DesktopServices : public Services
{
public:
    // The system's clock and locale.
    explicit DesktopServices(TextCheck timeWritable = {});
    // Another clock and locale, for tests.
    DesktopServices(std::function<QTime()> clock, const QLocale& locale,
                    TextCheck timeWritable = {});

    Reply askYesNo(QWidget* parent, const QString& text) override;
    void information(QWidget* parent, const QString& title, const QString& text) override;
    void error(QWidget* parent, const QString& text) override;
    void beep() override;
    void alert() override;
    QString timeOfDay() override;
    QString timeOfDayText(QTime time) override;
    QString widestTimeOfDay() override;

private:
    const ClockFormat& clockFormat();

    std::function<QTime()> m_clock;
    QLocale m_locale;
    TextCheck m_timeWritable;
    std::optional<ClockFormat> m_format; // chosen at the first use
};

// The locale's long time format without its time zone; the brackets, comma or blanks around
// the zone go with it ("H:mm:ss (t)" and "t HH:mm:ss" give "H:mm:ss" and "HH:mm:ss").
QString longTimeFormat(const QLocale& locale);

// The locale's long time format where it has seconds, writable (when given) takes every time
// of day in it and no time takes more than ClockMaxLength characters; otherwise "H:mm:ss" in
// Latin digits.
ClockFormat clockFormat(const QLocale& locale, const TextCheck& writable = {});
inline constexpr int ClockMaxLength = 20;

// The italic 17 px font of the main window's status bar, where the clock shows.
QFont clockFont();
// The clock panel's width for a time text: 90 pixels, or more where the text needs it, up to
// ClockPanelMaxWidth.
int clockPanelWidth(const QString& widestTime);
inline constexpr int kClockPanelMinWidth = 90;
// Room for ClockMaxLength characters of the clock's face; the message panel beside it stays on
// the status bar.
inline constexpr int ClockPanelMaxWidth = 300;

// Loads Qt's own Russian texts (standard buttons, the menus of text views) whatever the
// system's language is. False when the translation is not installed.
bool installRussianQtTexts(QCoreApplication& app);

} // namespace mech
