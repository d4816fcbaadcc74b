#include "services.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLocale>
#include <QMessageBox>
#include <QTime>

namespace mech {

namespace {
Services* g_installed = nullptr;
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

Reply DesktopServices::askYesNo(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationDisplayName(), text,
                    QMessageBox::Yes | QMessageBox::No, parent);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("Да"));
    box.button(QMessageBox::No)->setText(QStringLiteral("Нет"));
    box.setEscapeButton(static_cast<QAbstractButton*>(nullptr));
    const int result = box.exec();
    if (result == QMessageBox::Yes)
        return Reply::Yes;
    if (result == QMessageBox::No)
        return Reply::No;
    return Reply::Closed;
}

void DesktopServices::information(QWidget* parent, const QString& title, const QString& text)
{
    QMessageBox::information(parent, title, text);
}

void DesktopServices::error(QWidget* parent, const QString& text)
{
    QMessageBox::critical(parent, QApplication::applicationDisplayName(), text);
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
    // Asked every second: the locale's format is worked out once.
    static const QString format = longTimeFormat();
    return QTime::currentTime().toString(format);
}

QString longTimeFormat()
{
    const QString locale = QLocale::system().timeFormat(QLocale::LongFormat);
    // Drop the zone ("t", with the blanks around it); the log and the status bar want local time.
    // A loop rather than a regular expression: the expression engine would be loaded for this
    // one use at start.
    QString format;
    for (qsizetype i = 0; i < locale.size(); ++i) {
        if (locale[i] != QLatin1Char('t')) {
            format += locale[i];
            continue;
        }
        while (!format.isEmpty() && format.back().isSpace())
            format.chop(1);
        while (i + 1 < locale.size() &&
               (locale[i + 1] == QLatin1Char('t') || locale[i + 1].isSpace()))
            ++i;
    }
    format = format.trimmed();
    if (!format.contains(QLatin1Char('s')))
        format = QStringLiteral("H:mm:ss");
    return format;
}

} // namespace mech
