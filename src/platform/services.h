#pragma once

#include <QString>

class QWidget;

namespace mech {

enum class Reply
{
    Yes,
    No,
    Closed
};

// What the program asks of the desktop beyond its windows: modal boxes, sounds and the time of
// day. The program reaches them through the one current instance, so tests put in a scripted
// one and no test blocks on a box or waits for the clock.
class Services
{
public:
    virtual ~Services() = default;

    // A question with Yes and No and no icon, captioned with the application title.
    virtual Reply askYesNo(QWidget* parent, const QString& text) = 0;
    virtual void information(QWidget* parent, const QString& title, const QString& text) = 0;
    virtual void error(QWidget* parent, const QString& text) = 0;
    // The short beep of a refused key.
    virtual void beep() = 0;
    // The alert sound after the time is up.
    virtual void alert() = 0;
    // The time of day in the system's long time format: hours, minutes and seconds.
    virtual QString timeOfDay() = 0;

    static Services& current();
    // Installs a replacement (nullptr restores the desktop one); the caller keeps ownership.
    static void install(Services* services);
};

// The desktop implementation on Qt.
class DesktopServices : public Services
{
public:
    Reply askYesNo(QWidget* parent, const QString& text) override;
    void information(QWidget* parent, const QString& title, const QString& text) override;
    void error(QWidget* parent, const QString& text) override;
    void beep() override;
    void alert() override;
    QString timeOfDay() override;
};

// Long time format of a locale without its time-zone part: "H:mm:ss" for Russian.
QString longTimeFormat();

} // namespace mech
