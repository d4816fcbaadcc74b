// SPDX-License-Identifier: GPL-3.0-or-later
// Acts in the exam as the student would, for the exam session's test, which loads it into the
// installed exam (LD_PRELOAD): the headless compositor has no keyboard or pointer to send. It
// reads one command at a time from the file MECH_KIOSK_COMMANDS names (the test writes it and
// waits for it to go) and does what a click would:
//   open K   the main window's button "Задача K"
//   close    the close button of the exam's title bar (a close request to its window)
//   yes      «Да» of the open question
// Each command done is appended to the file's name with ".done".
#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QMessageBox>
#include <QTimer>
#include <QWindow>

namespace {

void perform(const QByteArray& command)
{
    if (command.startsWith("open ")) {
        const QString name = QStringLiteral("slotButton") + QString::fromLatin1(command.mid(5));
        for (QWidget* widget : QApplication::allWidgets()) {
            if (widget->objectName() == name)
                static_cast<QAbstractButton*>(widget)->click();
        }
    } else if (command == "close") {
        for (QWindow* window : QGuiApplication::topLevelWindows()) {
            if (window->isVisible() && !window->transientParent() && window->type() == Qt::Window) {
                window->close();
                return;
            }
        }
    } else if (command == "yes") {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            for (QAbstractButton* button : box->buttons()) {
                if (button->text() == QStringLiteral("Да"))
                    button->click();
            }
        }
    }
}

void startDriver()
{
    const QString commands = qEnvironmentVariable("MECH_KIOSK_COMMANDS");
    if (commands.isEmpty())
        return;
    auto* timer = new QTimer(QCoreApplication::instance());
    timer->setInterval(100);
    QObject::connect(timer, &QTimer::timeout, [commands] {
        QFile file(commands);
        if (!file.open(QIODevice::ReadOnly))
            return;
        const QByteArray command = file.readAll().trimmed();
        file.close();
        file.remove();
        QFile done(commands + QStringLiteral(".done"));
        if (done.open(QIODevice::Append))
            done.write(command + '\n');
        done.close();
        // Apart from the timer's own call: a question the command opens waits in a loop of its
        // own, where this timer must go on to read the answer.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [command] { perform(command); }, Qt::QueuedConnection);
    });
    timer->start();
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(startDriver)
