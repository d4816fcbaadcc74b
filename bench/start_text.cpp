// SPDX-License-Identifier: GPL-3.0-or-later
// What any window showing the main window's texts costs: an empty 800 x 600 window with the
// title in its 23 px face, one label and seven buttons in the 13 px face, as the exam lays
// them out, and nothing else (no lock, log, picture or status bar). Quits as soon as its event
// loop is idle and prints its peak resident memory in KiB.
#include "platform/fonts.h"
#include "state/params.h"

#include "quitwhenidle.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(800, 600);
    window.setFont(mech::qtPixelFont(QStringLiteral("MS Sans Serif"), 13));
    auto* title = new QLabel(QStringLiteral("ТЕОРЕТИЧЕСКАЯ МЕХАНИКА"), &window);
    title->setFont(mech::qtPixelFont(QStringLiteral("MS Sans Serif"), 23));
    title->move(205, 8);
    title->adjustSize();
    auto* label = new QLabel(QStringLiteral("Завершить тестирование"), &window);
    label->move(64, 400);
    label->adjustSize();
    for (int k = 1; k <= mech::kSlotCount; ++k)
        (new QPushButton(QStringLiteral("Задача %1").arg(k), &window))
            ->setGeometry(48, 40 + 68 * (k - 1), 75, 25);
    (new QPushButton(QStringLiteral("Результат"), &window))->setGeometry(96, 424, 97, 25);
    (new QPushButton(QStringLiteral("О программе"), &window))->setGeometry(384, 512, 107, 25);
    window.show();
    mech::bench::quitWhenIdle(app);
    return app.exec();
}
