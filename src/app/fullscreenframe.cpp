// SPDX-License-Identifier: GPL-3.0-or-later
#include "fullscreenframe.h"

#include "app/mainwindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QKeySequence>
#include <QScreen>
#include <QShortcut>
#include <QWindow>

namespace mech {

FullScreenFrame::FullScreenFrame()
{
    setObjectName(QStringLiteral("fullScreenFrame"));
    setWindowTitle(QApplication::applicationName());
    // The caption stays: it carries the countdown, and the title bar's close button is the
    // student's way to finish, as on the desktop.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // A session without a window manager has no key that closes a window: Alt+F4 does here.
    auto* closeKey = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_F4), this);
    connect(closeKey, &QShortcut::activated, this, &QWidget::close);
    qApp->installEventFilter(this);
    // The screen's size from the start: the boxes of the start come before the main window,
    // and a window with nothing in it yet would be shown at no size, that is not at all.
    // Maximized rather than full screen: the compositor keeps the title bar with the
    // countdown and the close button. A kiosk compositor gives its one window the whole
    // screen either way.
    if (const QScreen* screen = this->screen())
        resize(screen->availableSize());
    showMaximized();
}

FullScreenFrame::~FullScreenFrame()
{
    qApp->removeEventFilter(this);
}

void FullScreenFrame::hold(MainWindow& main)
{
    m_main = &main;
    main.setParent(this, Qt::Widget);
    static_cast<QGridLayout*>(layout())->addWidget(&main, 0, 0, Qt::AlignCenter);
    setWindowTitle(main.windowTitle());
    connect(&main, &QWidget::windowTitleChanged, this, &QWidget::setWindowTitle);
    main.show();
    main.setFocus();
}

void FullScreenFrame::closeEvent(QCloseEvent* event)
{
    // Before the main window is held a box of the start is open, and it decides whether the
    // run starts: the frame stays until then.
    if (m_main && m_main->close())
        event->accept();
    else
        event->ignore();
}

bool FullScreenFrame::eventFilter(QObject* watched, QEvent* event)
{
    // A window is shown before the compositor learns of it: its parent is set in time for the
    // compositor to place it as a dialog over the frame. Pop-ups (menus, tool tips) keep the
    // parent the toolkit gives them.
    if (event->type() == QEvent::Show && watched != this) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->isWindow() &&
            (widget->windowType() == Qt::Window || widget->windowType() == Qt::Dialog)) {
            QWindow* window = widget->windowHandle();
            if (window && !window->transientParent() && windowHandle())
                window->setTransientParent(windowHandle());
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace mech
