// SPDX-License-Identifier: GPL-3.0-or-later
// The results review of the main window.
#include "app/mainwindow.h"

#include "problems/frame/problemwindow.h"
#include "problems/registry.h"
#include "state/runrecord.h"

#include <QLabel>
#include <QPushButton>

namespace mech {

void MainWindow::showResults()
{
    // 1. and 2., window by window: a window made after this point gets the same from
    // adoptWindow.
    m_reviewShown = true;
    for (ProblemWindow* window : m_windows) {
        if (window)
            reviewWindow(window);
    }

    // 3. The caption holds the total only until the next tick writes the countdown ...
    setWindowTitle(totalText(m_record));

    // 4. Attempts, "/", points.
    for (int k = 1; k <= kSlotCount; ++k)
        setLabelText(m_attemptLabels[k], QString::number(m_record.slotAttempts[k]) +
                                             QStringLiteral("/") +
                                             QString::number(m_record.slotPoints(k)));

    // 5. ... so the finish label, freed of "Завершить тестирование", keeps it in view from now on.
    m_finishButton->hide();
    setLabelText(m_finishLabel, totalText(m_record));
}

void MainWindow::reviewWindow(ProblemWindow* window)
{
    // 1. No more answers: the field goes and "Ok" stays disabled, as the review shows the
    // correct answers.
    window->endAnswering();
    // 2. Both windows of each slot, opened or not, show the slot's last answer and solution.
    const int k = window->traits().slot;
    if (m_record.slotAttempts[k] != 0)
        window->setReviewTexts(QStringLiteral("Ваш ответ ") +
                                   QString::number(m_record.slotGivenAnswer[k]),
                               window->traits().reviewPrefix + m_record.slotSolution[k]);
    else
        window->setReviewTexts(QString(), QString());
}

} // namespace mech
