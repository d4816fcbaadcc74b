// SPDX-License-Identifier: GPL-3.0-or-later
#include "codepage.h"
#include "fakeservices.h"
#include "problems/registry.h"

#include "platform/recordingcanvas.h"
#include "platform/regularfile.h"
#include "problems/frame/answerfield.h"
#include "problems/frame/problemwindow.h"
#include "state/runrecord.h"
#include "state/testlog.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include <unistd.h>

using namespace mech;

namespace {

// Drives a ProblemWindow through simulated keys, clicks, drops and paints, with a FakeProblem
// inside that has a fixed answer and statement. An entered text passes the field's filter, enables
// "Ok", and on acceptance ends up in the run record, the log and the attemptsChanged signal; a
// paint writes the statement file and fills the view. FakeServices records the boxes and beeps
// instead of showing them. The record and the working folder are shared by the tests, so init
// resets the record's scores and answers and opens a log before each one, and tests remove
// leftover statement files themselves.
std::unique_ptr<ProblemWindow> makeWindow(RunRecord& record, int p, qint32 answer = 12,
                                          const QString& solution = "S",
                                          FakeProblemLog* log = nullptr)
{
    // The window owns the problem it gets, while the record and the log are only referred to and
    // have to outlive it. That is why paints are counted in a log outside the problem.
    return std::make_unique<ProblemWindow>(windowTraits(p), record,
                                           std::make_unique<FakeProblem>(log, answer, solution));
}

// Looks through all descendants by object name. A missing control aborts the run with its name, so
// callers can use the result without a null check.
template <typename T> T* child(QWidget* w, const char* name)
{
    T* found = w->findChild<T*>(QString::fromLatin1(name));
    if (!found)
        qFatal("no control %s", name);
    return found;
}

AnswerField* edit(QWidget* w)
{
    return child<AnswerField>(w, "answerField");
}
QPushButton* ok(QWidget* w)
{
    return child<QPushButton>(w, "okButton");
}
QString label1(QWidget* w)
{
    return child<QLabel>(w, "answerStatus")->text();
}

// The file ends with a line feed, so split leaves an empty last piece and the last line is the one
// before it: "a\r\nb\r\n" gives "a\r", "b\r" and "", hence "b\r". The carriage return stays in the
// result. An unreadable file or one without a line feed gives an empty array.
QByteArray lastLogLine()
{
    QFile file(testLogName());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QList<QByteArray> lines = file.readAll().split('\n');
    return lines.size() >= 2 ? lines[lines.size() - 2] : QByteArray();
}

using test::cp1251;

QRect at(int x, int y, int w, int h)
{
    return QRect(x, y, w, h);
}

} // namespace

// The arrays in m_record are indexed by slot, not by problem number: problem 2 uses slot 1,
// problem 6 slot 5, and problems 5 and 9 both use slot 3. The statement file takes its number from
// the slot too, so problem 7 writes text4.rtf.
class TestProblemWindow : public QObject
{
    Q_OBJECT
    RunRecord m_record;
    // Working folder for the whole run, deleted with this object; cleanupTestCase moves back to
    // m_oldDir first, so the process is not left in a deleted folder.
    QTemporaryDir m_dir;
    QString m_oldDir;
    FakeServices* m_services = nullptr;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_oldDir = QDir::currentPath();
        // The statement files are opened by bare name, so the current folder decides where they
        // land.
        QVERIFY(QDir::setCurrent(m_dir.path()));
    }
    void cleanupTestCase() { QDir::setCurrent(m_oldDir); }
    // Runs before each test function and again before each data row, so rows do not see each
    // other's scores, beeps or boxes.
    void init()
    {
        // The constructor installs the fake as the current services and its journal as the current
        // journal. This comes before the log is opened, so that the start of the run already meets
        // the fakes.
        m_services = new FakeServices;
        m_record.resetScores();
        m_record.slotGivenAnswer = {};
        m_record.variantNumber = 42;
        QVERIFY(openTestLog(m_record, "10:00:00"));
    }
    void cleanup()
    {
        // The log is closed while the fakes are still installed; deleting the services then
        // uninstalls both them and their journal.
        m_record.log.close();
        delete m_services;
        m_services = nullptr;
    }

    // Every window's controls where the layout rule puts them.
    void geometry_data()
    {
        QTest::addColumn<int>("p");
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QRect>("panel");
        QTest::addColumn<QRect>("paintBox");
        QTest::addColumn<QRect>("answer");
        QTest::addColumn<QRect>("okButton");
        QTest::addColumn<QRect>("nextButton");
        QTest::addColumn<QPoint>("label1");
        QTest::addColumn<QPoint>("label2");
        QTest::addColumn<QRect>("statement");
        const QSize std(800, 600);
        QTest::newRow("problem 1")
            << 1 << std << at(5, 5, 550, 560) << at(64, 80, 550, 560) << at(560, 136, 121, 24)
            << at(560, 40, 75, 25) << at(560, 10, 75, 25) << QPoint(560, 120) << QPoint(560, 80)
            << at(560, 280, 230, 280);
        QTest::newRow("problem 2")
            << 2 << std << at(5, 5, 550, 560) << at(24, 16, 550, 560) << at(560, 152, 121, 24)
            << at(560, 112, 75, 25) << at(560, 82, 75, 25) << QPoint(560, 56) << QPoint(560, 36)
            << at(560, 280, 230, 280);
        QTest::newRow("problem 3")
            << 3 << std << at(5, 5, 550, 560) << at(10, 5, 550, 560) << at(560, 72, 121, 24)
            << at(560, 40, 75, 25) << at(560, 10, 75, 25) << QPoint(560, 168) << QPoint(560, 148)
            << at(560, 230, 230, 330);
        QTest::newRow("problem 4")
            << 4 << std << at(5, 5, 400, 550) << at(10, 5, 400, 550) << at(410, 144, 40, 24)
            << at(460, 144, 40, 25) << at(510, 144, 75, 25) << QPoint(410, 112) << QPoint(410, 92)
            << at(410, 275, 370, 275);
        QTest::newRow("problem 5")
            << 5 << std << at(5, 5, 450, 560) << at(10, 5, 450, 560) << at(460, 128, 121, 28)
            << at(460, 88, 75, 25) << at(460, 58, 75, 25) << QPoint(460, 192) << QPoint(460, 172)
            << at(460, 280, 330, 280);
        // One of the layouts with the field and both buttons on one row: a 40 px field at 560
        // leaves a gap of 10 before "Ok" at 610, and "Далее.." follows at 660.
        QTest::newRow("problem 6")
            << 6 << std << at(5, 5, 550, 560) << at(10, 5, 550, 560) << at(560, 152, 40, 24)
            << at(610, 152, 40, 25) << at(660, 152, 75, 25) << QPoint(560, 80) << QPoint(560, 60)
            << at(560, 280, 230, 280);
        // The one window that is 590 px high instead of 600.
        QTest::newRow("problem 7")
            << 7 << QSize(800, 590) << at(5, 5, 585, 550) << at(10, 5, 585, 550)
            << at(595, 115, 121, 24) << at(595, 45, 75, 25) << at(595, 10, 75, 25)
            << QPoint(595, 80) << QPoint(595, 115) << at(595, 195, 195, 355);
        QTest::newRow("problem 8")
            << 8 << std << at(5, 5, 550, 560) << at(10, 5, 550, 560) << at(560, 184, 121, 24)
            << at(560, 112, 75, 25) << at(560, 82, 75, 25) << QPoint(560, 232) << QPoint(560, 212)
            << at(560, 280, 230, 280);
        QTest::newRow("problem 9")
            << 9 << std << at(5, 5, 530, 550) << at(10, 5, 530, 550) << at(540, 160, 40, 24)
            << at(590, 160, 40, 25) << at(640, 160, 75, 25) << QPoint(540, 72) << QPoint(540, 52)
            << at(540, 275, 240, 275);
        QTest::newRow("problem 10")
            << 10 << std << at(5, 5, 480, 560) << at(10, 5, 480, 560) << at(490, 110, 41, 24)
            << at(540, 110, 41, 25) << at(590, 110, 73, 25) << QPoint(490, 64) << QPoint(490, 34)
            << at(490, 210, 300, 350);
    }
    void geometry()
    {
        QFETCH(int, p);
        QFETCH(QSize, window);
        QFETCH(QRect, panel);
        QFETCH(QRect, paintBox);
        QFETCH(QRect, answer);
        QFETCH(QRect, okButton);
        QFETCH(QRect, nextButton);
        QFETCH(QPoint, label1);
        QFETCH(QPoint, label2);
        QFETCH(QRect, statement);
        auto w = makeWindow(m_record, p);
        // A field too narrow for six characters with the minus grows to show them; the row's
        // buttons move right by as much.
        const int grow = std::max(0, edit(w.get())->readableWidth() - answer.width());
        // If the readable width were 55 for problem 6's 40 px field, grow would be 15: the field
        // becomes 55 wide and the buttons move from 610 and 660 to 625 and 675. A field that is
        // already wide enough gives 0 and nothing moves.
        answer.setWidth(answer.width() + grow);
        // Only buttons on the field's own row are pushed aside. In problem 1 they stand at y = 40
        // and 10 above a field at y = 136 and keep their places.
        if (okButton.top() == answer.top()) {
            okButton.translate(grow, 0);
            nextButton.translate(grow, 0);
        }
        QCOMPARE(w->size(), window);
        // Equal minimum and maximum sizes are what keep the user from resizing the window.
        QCOMPARE(w->minimumSize(), window);
        QCOMPARE(w->maximumSize(), window);
        QCOMPARE(child<QWidget>(w.get(), "figurePanel")->geometry(), panel);
        QCOMPARE(child<QWidget>(w.get(), "figureBox")->geometry(), paintBox);
        // The expected paintBox positions hold only while the box is a child of the panel, so the
        // parent is checked as well.
        QCOMPARE(child<QWidget>(w.get(), "figureBox")->parentWidget()->objectName(),
                 QString("figurePanel"));
        QCOMPARE(edit(w.get())->geometry(), answer);
        QCOMPARE(ok(w.get())->geometry(), okButton);
        QCOMPARE(child<QWidget>(w.get(), "nextButton")->geometry(), nextButton);
        QCOMPARE(child<QWidget>(w.get(), "answerStatus")->pos(), label1);
        QCOMPARE(child<QWidget>(w.get(), "correctAnswer")->pos(), label2);
        QCOMPARE(child<QWidget>(w.get(), "statementView")->geometry(), statement);
    }

    // Every answer field shows "-" and five digits whole, without scrolling; the statement
    // view is out of the Tab chain; the figure box stays inside the panel's bevel.
    void readableControls_data()
    {
        QTest::addColumn<int>("p");
        // Rows follow the registry's count, so a problem added there is tested without a change
        // here.
        for (int p = 1; p <= problemCount(); ++p)
            QTest::addRow("problem %d", p) << p;
    }
    void readableControls()
    {
        QFETCH(int, p);
        auto w = makeWindow(m_record, p);
        w->show();
        AnswerField* field = edit(w.get());
        const QString shown = "-00000";
        field->setText(shown);
        field->setCursorPosition(0);
        // The cursor's x is taken before the first and after the last character. If the field
        // scrolled, the distance would fall short of the text's full width, so equality shows that
        // all six characters are visible at once.
        const int start = field->inputMethodQuery(Qt::ImCursorRectangle).toRect().left();
        field->setCursorPosition(int(shown.size()));
        const QRect end = field->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        QCOMPARE(end.left() - start, field->fontMetrics().horizontalAdvance(shown));

        QVERIFY(!(child<QWidget>(w.get(), "statementView")->focusPolicy() & Qt::TabFocus));

        auto* panel = child<QFrame>(w.get(), "figurePanel");
        QWidget* box = child<QWidget>(w.get(), "figureBox");
        // The mask is in the box's own coordinates, and adding the box's position makes it
        // comparable with the panel's contents. Clipping matters because a box can reach past its
        // panel: problem 1's starts at x = 64 and is as wide as the panel.
        const QRect shownBox = box->mask().boundingRect().translated(box->pos());
        QVERIFY(panel->contentsRect().contains(shownBox));
        // The mask must also hide no more than needed: it equals the whole overlap of the box and
        // the panel's inside.
        QCOMPARE(shownBox, panel->contentsRect().intersected(box->geometry()));
    }

    void initialState_data()
    {
        QTest::addColumn<int>("p");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("tooltips");
        QTest::addColumn<QString>("panelTip");
        QTest::addColumn<QString>("windowTip");
        QTest::newRow("problem 1") << 1 << "Пространственная статика"
                                   << "" << true << "Смотри внимательно рисунок!"
                                   << "";
        QTest::newRow("problem 2") << 2 << "Момент силы"
                                   << "" << true << ""
                                   << "";
        // Spaces at the ends of a caption are part of it and are compared exactly.
        QTest::newRow("problem 3") << 3 << " Уравнение 3-х угловых скоростей "
                                   << "" << true << ""
                                   << "";
        QTest::newRow("problem 4") << 4 << "Сложное движение точки"
                                   << "" << false << ""
                                   << "";
        QTest::newRow("problem 5") << 5 << "Кинематика плоского движения"
                                   << "" << false << ""
                                   << "";
        QTest::newRow("problem 6") << 6 << "Ферма"
                                   << "" << true << "Не забывайте про знак усилия!"
                                   << "Используйте метод Риттера!";
        QTest::newRow("problem 7") << 7 << "Уравнение Лагранжа 2-го рода    "
                                   << "" << false << ""
                                   << "";
        QTest::newRow("problem 8") << 8 << "Ферма"
                                   << "" << false << ""
                                   << "";
        // The one window whose field starts with a blank instead of being empty; several tests
        // below depend on where the cursor stands relative to it.
        QTest::newRow("problem 9") << 9 << "Плоское движение"
                                   << " " << true << ""
                                   << "";
        QTest::newRow("problem 10") << 10 << "Кинетическая энергия"
                                    << "" << false << ""
                                    << "";
    }
    void initialState()
    {
        QFETCH(int, p);
        QFETCH(QString, caption);
        QFETCH(QString, answer);
        QFETCH(bool, tooltips);
        QFETCH(QString, panelTip);
        QFETCH(QString, windowTip);
        auto w = makeWindow(m_record, p);
        QCOMPARE(w->windowTitle(), caption);
        QCOMPARE(edit(w.get())->text(), answer);
        // The text a window starts with does not count as a change, so problem 9's blank leaves
        // "Ok" disabled too.
        QVERIFY(!ok(w.get())->isEnabled());
        QCOMPARE(ok(w.get())->text(), QString("Ok"));
        QCOMPARE(child<QPushButton>(w.get(), "nextButton")->text(), QString("Далее.."));
        QCOMPARE(label1(w.get()), QString("Введите ответ:"));
        // The label is as wide as its text in its own font (bold in problem 1's window).
        QLabel* prompt = child<QLabel>(w.get(), "answerStatus");
        QVERIFY(prompt->width() >= prompt->fontMetrics().horizontalAdvance(prompt->text()));
        QCOMPARE(child<QLabel>(w.get(), "correctAnswer")->text(), QString());
        QVERIFY(child<QTextEdit>(w.get(), "statementView")->isReadOnly());
        QCOMPARE(ok(w.get())->toolTip(), tooltips ? QString("Можно еще вернуться!") : QString());
        QCOMPARE(child<QWidget>(w.get(), "figurePanel")->toolTip(), panelTip);
        QCOMPARE(w->toolTip(), windowTip);

        const QFont font = w->font();
        // Problem 5 has a larger, bold font for the whole window; problem 1 makes just its prompt
        // bold, and the seconds label is large and bold in each window.
        QCOMPARE(font.pixelSize(), p == 5 ? 17 : 13);
        QCOMPARE(font.bold(), p == 5);
        QCOMPARE(child<QLabel>(w.get(), "answerStatus")->font().bold(), p == 1 || p == 5);
        QCOMPARE(child<QLabel>(w.get(), "secondsLabel")->font().pixelSize(), 17);
        QVERIFY(child<QLabel>(w.get(), "secondsLabel")->font().bold());
        // Screen readers announce controls by these names; the control's object name is printed
        // when one is empty.
        for (const char* name :
             {"figurePanel", "figureBox", "answerField", "okButton", "nextButton", "answerStatus",
              "correctAnswer", "statementView", "secondsLabel"})
            QVERIFY2(!child<QWidget>(w.get(), name)->accessibleName().isEmpty(), name);
    }

    // The seconds label hugs the right edge and spans the window's height.
    void secondsLabel()
    {
        auto w = makeWindow(m_record, 7);
        // The text is set after the window was built, so the label has to be placed anew for its
        // new width.
        w->setSecondsText("Тест завершен");
        QLabel* l3 = child<QLabel>(w.get(), "secondsLabel");
        QCOMPARE(l3->text(), QString("Тест завершен"));
        // QRect::right() is the last pixel inside, x + width - 1, so a label flush with the edge
        // of an 800 px window ends at 799.
        QCOMPARE(l3->geometry().right(), w->width() - 1);
        QCOMPARE(l3->geometry().top(), 0);
        QCOMPARE(l3->height(), w->height());
    }

    void refusedKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::newRow("letter") << int(Qt::Key_A) << "a";
        QTest::newRow("cyrillic") << int(Qt::Key_unknown) << "ж";
        QTest::newRow("plus") << int(Qt::Key_Plus) << "+";
        QTest::newRow("comma") << int(Qt::Key_Comma) << ",";
        QTest::newRow("blank") << int(Qt::Key_Space) << " ";
        QTest::newRow("enter") << int(Qt::Key_Return) << "\r";
        QTest::newRow("escape") << int(Qt::Key_Escape) << "\x1b";
    }
    void refusedKeys()
    {
        QFETCH(int, key);
        QFETCH(QString, text);
        // Problem 1 starts with an empty field and problem 9 with a blank, so a refused key is
        // shown to leave both kinds of text alone.
        for (int p : {1, 9}) {
            auto w = makeWindow(m_record, p);
            const QString before = edit(w.get())->text();
            // One FakeServices serves both passes of the loop, so the count starts again for each
            // window.
            m_services->beeps = 0;
            // The event is built by hand so that its key and text can be given separately, as for
            // the Cyrillic letter, which comes with an unknown key code.
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
            QCoreApplication::sendEvent(edit(w.get()), &press);
            QCOMPARE(m_services->beeps, 1);
            QCOMPARE(edit(w.get())->text(), before);
            QVERIFY(!ok(w.get())->isEnabled());
            QCOMPARE(label1(w.get()), QString("Введите ответ:"));
        }
    }

    void typingEnablesOk()
    {
        auto w = makeWindow(m_record, 2);
        // The minus and all ten digits pass; Backspace, which carries no answer character, must
        // edit without a beep. Any change of text also empties the prompt.
        QTest::keyClicks(edit(w.get()), "-0123456789");
        QCOMPARE(edit(w.get())->text(), QString("-0123456789"));
        QTest::keyClick(edit(w.get()), Qt::Key_Backspace);
        QCOMPARE(edit(w.get())->text(), QString("-012345678"));
        QCOMPARE(m_services->beeps, 0);
        QVERIFY(ok(w.get())->isEnabled());
        QCOMPARE(label1(w.get()), QString());
    }

    // Every way into the answer field keeps what typing the same characters would keep, with
    // one beep when anything was left out; a text that is all answer keeps all, silently.
    void everyWayInIsFiltered_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<int>("beeps");
        // Four routes with eight texts each make 32 rows, and the expected result does not depend
        // on the route.
        for (const char* route : {"paste key", "menu paste", "middle click", "drop"}) {
            // The filter looks at characters and not at the form of the number: "12-3" is kept
            // although it is no integer, and "Ok" refuses such a text later.
            QTest::addRow("%s, mixed", route) << route << "1a2-b 3"
                                              << "12-3" << 1;
            QTest::addRow("%s, plus", route) << route << "+5"
                                             << "5" << 1;
            QTest::addRow("%s, blanks", route) << route << "   5\n"
                                               << "5" << 1;
            QTest::addRow("%s, letters only", route) << route << "abc"
                                                     << "" << 1;
            QTest::addRow("%s, clean", route) << route << "-45"
                                              << "-45" << 0;
            // The field holds no more than the longest answer and a few characters more; a
            // text that does not fit whole is refused, never cut into another number.
            QTest::addRow("%s, too long", route) << route << QString(40, u'7') << "" << 1;
            // The field holds 15 characters and this text has 16. Cut to fit, it would read as 4
            // instead of 42, so the paste leaves the field empty and beeps.
            QTest::addRow("%s, one past the field", route) << route << "0000000000000042"
                                                           << "" << 1;
            QTest::addRow("%s, fits exactly", route) << route << "000000000000042"
                                                     << "000000000000042" << 0;
        }
    }
    void everyWayInIsFiltered()
    {
        QFETCH(QString, route);
        QFETCH(QString, text);
        QFETCH(QString, kept);
        QFETCH(int, beeps);
        auto w = makeWindow(m_record, 3);
        w->show();
        QLineEdit* field = edit(w.get());
        if (route == "paste key") {
            QGuiApplication::clipboard()->setText(text);
            QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        } else if (route == "menu paste") {
            QGuiApplication::clipboard()->setText(text);
            // The event carries the position both inside the field and on the screen, since a menu
            // opens at a screen position.
            QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                                    field->mapToGlobal(QPoint(5, 5)));
            QCoreApplication::sendEvent(field, &event);
            QMenu* menu = field->findChild<QMenu*>("answerFieldMenu");
            // The menu has to open without waiting for a choice: if it blocked, sendEvent would
            // not return and the test could not reach its actions.
            QVERIFY(menu && menu->isVisible());
            QAction* paste = nullptr;
            for (QAction* action : menu->actions()) {
                // Compared by its beginning because the item's text may go on with a tab and the
                // shortcut.
                if (action->text().startsWith("Вставить"))
                    paste = action;
            }
            QVERIFY(paste && paste->isEnabled());
            paste->trigger();
            menu->close();
        } else if (route == "middle click") {
            // The middle click asks the services for the selection, so the test needs no real
            // selection from a window system.
            m_services->selection = text;
            QTest::mouseClick(field, Qt::MiddleButton, {}, QPoint(5, 5));
        } else {
            QMimeData data;
            data.setText(text);
            // A drop is preceded by an enter event, and the field must accept that one to be
            // offered the drop at all.
            QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton,
                                  Qt::NoModifier);
            QCoreApplication::sendEvent(field, &enter);
            QVERIFY(enter.isAccepted());
            QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(field, &drop);
        }
        QCOMPARE(field->text(), kept);
        QCOMPARE(m_services->beeps, beeps);
        // "Ok" follows the text that was kept: when nothing got in, the field did not change and
        // the button stays disabled.
        QCOMPARE(ok(w.get())->isEnabled(), !kept.isEmpty());
    }

    // The field's menu speaks Russian and offers only what the field carries out; its keys
    // are the ones the field takes.
    void answerMenu()
    {
        auto w = makeWindow(m_record, 3);
        QLineEdit* field = edit(w.get());
        QTest::keyClicks(field, "-12");
        // Select all, copy, cut and undo go through the same key handler as typing, so they must
        // be let through without a beep. After the cut, undo has to bring back the whole "-12".
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(field->selectedText(), QString("-12"));
        QTest::keyClick(field, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("-12"));
        QTest::keyClick(field, Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(field->text(), QString());
        QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(field->text(), QString("-12"));
        QCOMPARE(m_services->beeps, 0);

        field->selectAll();
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                                field->mapToGlobal(QPoint(5, 5)));
        QCoreApplication::sendEvent(field, &event);
        QMenu* menu = field->findChild<QMenu*>("answerFieldMenu");
        QVERIFY(menu);
        QStringList texts;
        for (QAction* action : menu->actions()) {
            // Separators have no text, and the part after the tab is the shortcut, so what is left
            // is the plain item names in menu order.
            if (!action->isSeparator())
                texts << action->text().section('\t', 0, 0);
        }
        QCOMPARE(texts, (QStringList{"Отменить", "Вырезать", "Копировать", "Вставить", "Удалить",
                                     "Выделить всё"}));
        menu->close();
    }

    // Return and Enter press the focused button; in the answer field Enter stays a refused key.
    void returnPressesFocusedButton()
    {
        auto w = makeWindow(m_record, 2, 12);
        w->show();
        // Keyboard focus exists only in an active window, so the test waits for activation before
        // it looks at the focus widget.
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        QTRY_COMPARE(QApplication::focusWidget(), edit(w.get()));
        QTest::keyClicks(edit(w.get()), "12");
        // The typed text would be accepted by "Ok", so zero attempts afterwards show that Return
        // did not press the button from inside the field.
        QTest::keyClick(edit(w.get()), Qt::Key_Return);
        QCOMPARE(m_services->beeps, 1);
        QCOMPARE(m_record.slotAttempts[1], 0);

        // The focus is put on "Ok" explicitly; Return there submits 12, the right answer, for 5
        // points in slot 1.
        ok(w.get())->setFocus();
        QTest::keyClick(ok(w.get()), Qt::Key_Return);
        QCOMPARE(m_record.slotAttempts[1], 1);
        QCOMPARE(m_record.slotScore[1], 5);
        QCOMPARE(label1(w.get()), QString("Ответ принят"));

        // «Далее..» takes Return only when the student has put the focus on it: not when it
        // got the focus on its own, but after Tab from the field.
        QPushButton* next = child<QPushButton>(w.get(), "nextButton");
        // This reason marks focus given by the program. Return must then do nothing, or a student
        // who presses it twice after an answer would lose the window.
        next->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(next, Qt::Key_Return);
        QVERIFY(w->isVisible());
        edit(w.get())->setFocus(Qt::OtherFocusReason);
        // "Ok" is disabled after the accepted answer and the statement view is out of the Tab
        // chain, so one Tab leads from the field to this button.
        QTest::keyClick(edit(w.get()), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
        QTest::keyClick(next, Qt::Key_Enter, Qt::KeypadModifier);
        QVERIFY(!w->isVisible());
    }

    // A student at the keyboard: type, Tab to "Ok", Space or Return; the focus comes back to the
    // answer field with the answer selected, so the next digits replace it and none is lost,
    // and a Return then stays a refused key instead of hiding the window. A refused text keeps
    // the focus in the field too.
    void focusStaysInFieldAfterOk_data()
    {
        QTest::addColumn<int>("okKey");
        QTest::newRow("space") << int(Qt::Key_Space);
        QTest::newRow("return") << int(Qt::Key_Return);
    }
    void focusStaysInFieldAfterOk()
    {
        QFETCH(int, okKey);
        auto w = makeWindow(m_record, 6, 12);
        w->show();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        AnswerField* field = edit(w.get());
        QTRY_COMPARE(QApplication::focusWidget(), field);
        // A wrong answer for this window, whose expected answer is 12; it is accepted as an
        // attempt all the same.
        QTest::keyClicks(field, "-7");
        QTest::keyClick(field, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), ok(w.get()));
        QTest::keyClick(ok(w.get()), Qt::Key(okKey));
        QCOMPARE(m_record.slotAttempts[5], 1);
        QCOMPARE(QApplication::focusWidget(), field);
        // The selection makes the next digits replace the old answer; without it, typing 12 would
        // give "-712".
        QCOMPARE(field->selectedText(), QString("-7"));
        QTest::keyClicks(field, "12");
        QCOMPARE(field->text(), QString("12"));
        QTest::keyClick(field, Qt::Key_Return);
        QVERIFY(w->isVisible());
        // The beep is from the Return just sent to the field; all steps before it were silent.
        QCOMPARE(m_services->beeps, 1);
        QTest::keyClick(field, Qt::Key_Tab);
        QTest::keyClick(ok(w.get()), Qt::Key(okKey));
        QCOMPARE(m_record.slotAttempts[5], 2);
        QCOMPARE(m_record.slotScore[5], 5);
        QCOMPARE(QApplication::focusWidget(), field);

        // A text no integer: the box, then back in the field to correct it.
        QTest::keyClicks(field, "--");
        // Both minus signs pass the key filter, which judges single characters, so the text gets
        // as far as "Ok" and is refused there.
        QTest::keyClick(field, Qt::Key_Tab);
        QTest::keyClick(ok(w.get()), Qt::Key(okKey));
        QCOMPARE(m_services->errors.size(), 1);
        QCOMPARE(QApplication::focusWidget(), field);

        // Shown again after «Далее..», the window starts in the field.
        // "Ok" is still enabled for the corrected text: Tab, Tab.
        QTest::keyClick(field, Qt::Key_Tab);
        // The refused text left "Ok" enabled, so here it takes one more Tab to reach the next
        // button than after an accepted answer.
        QTest::keyClick(ok(w.get()), Qt::Key_Tab);
        QPushButton* next = child<QPushButton>(w.get(), "nextButton");
        QCOMPARE(QApplication::focusWidget(), next);
        QTest::keyClick(next, Qt::Key_Return);
        QVERIFY(!w->isVisible());
        w->show();
        // The window's own focus widget is asked, because it is set even before the window becomes
        // active again.
        QCOMPARE(w->focusWidget(), field);
    }

    // Typed text (through the key filter) -> accepted value and the logged text.
    void accepted_data()
    {
        QTest::addColumn<int>("p");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("field");
        QTest::newRow("right") << 2 << "12" << 12 << "12";
        QTest::newRow("wrong") << 2 << "-7" << -7 << "-7";
        // A lone minus counts as 0, and the field's text is changed to "0" before it is logged.
        QTest::newRow("minus alone") << 2 << "-" << 0 << "0";
        QTest::newRow("minus zero") << 2 << "-0" << 0 << "-0";
        QTest::newRow("leading zeros") << 2 << "007" << 7 << "007";
        // A leading blank does not spoil the number, so the text typed after it is accepted, and
        // the blank stays in the log line.
        QTest::newRow("after problem 9's blank") << 9 << "12" << 12 << " 12";
    }
    void accepted()
    {
        QFETCH(int, p);
        QFETCH(QString, typed);
        QFETCH(int, value);
        QFETCH(QString, field);
        auto w = makeWindow(m_record, p, 12, "SOL");
        const int k = w->traits().slot;
        QSignalSpy attempts(w.get(), &ProblemWindow::attemptsChanged);
        // Puts the cursor after problem 9's blank; false means nothing is selected, so the typed
        // digits are added and do not replace it.
        edit(w.get())->end(false);
        QTest::keyClicks(edit(w.get()), typed);
        ok(w.get())->click();

        QCOMPARE(m_services->errors, QStringList());
        QCOMPARE(edit(w.get())->text(), field);
        QCOMPARE(m_record.slotGivenAnswer[k], value);
        QCOMPARE(m_record.slotScore[k], value == 12 ? 5 : 0);
        // Each wrong answer costs one point, kept apart from the score, so that a right answer is
        // worth its 5 whatever came before.
        QCOMPARE(m_record.slotPenalty[k], value == 12 ? 0 : -1);
        QCOMPARE(m_record.slotAttempts[k], 1);
        QCOMPARE(m_record.slotSolution[k], QString("SOL"));
        QCOMPARE(attempts.size(), 1);
        QCOMPARE(attempts[0][0].toInt(), k);
        // The signal carries the slot and the text for the attempts display, the count followed by
        // a slash.
        QCOMPARE(attempts[0][1].toString(), QString("1/"));
        QVERIFY(!ok(w.get())->isEnabled());
        QCOMPARE(label1(w.get()), QString("Ответ принят"));
        // The log line has the running number of the answer, the time, the slot's label and the
        // field's text, in code page 1251. The carriage return is what remains of the line end.
        QCOMPARE(lastLogLine(), "1) 10:00:00" + cp1251(logLabel(k) + field) + "\r");
    }

    // Text that is no integer: the error box, and nothing else changes.
    void refused_data()
    {
        QTest::addColumn<int>("p");
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << 2 << "";
        QTest::newRow("two minus signs") << 2 << "--1";
        QTest::newRow("minus inside") << 2 << "1-2";
        // One more than 2147483647, the largest 32-bit integer; it must be refused and not wrap
        // round to a negative answer.
        QTest::newRow("beyond 32 bits") << 2 << "2147483648";
        QTest::newRow("trailing blank in problem 9") << 9 << "12 ";
    }
    void refused()
    {
        QFETCH(int, p);
        QFETCH(QString, text);
        auto w = makeWindow(m_record, p);
        const int k = w->traits().slot;
        QSignalSpy attempts(w.get(), &ProblemWindow::attemptsChanged);
        // Setting an empty text on an empty field is no change and would leave "Ok" disabled, so
        // the click would test nothing.
        edit(w.get())->setText("5"); // a change first, so that Ok is enabled
        edit(w.get())->setText(text);
        ok(w.get())->click();
        QCOMPARE(m_services->errors,
                 QStringList{QString("\"%1\" не является целым числом").arg(text)});
        QCOMPARE(edit(w.get())->text(), text);
        // "Ok" stays enabled so that the student can try again, unlike after an accepted answer.
        QVERIFY(ok(w.get())->isEnabled());
        QCOMPARE(label1(w.get()), QString());
        QCOMPARE(m_record.slotAttempts[k], 0);
        QCOMPARE(m_record.slotPenalty[k], 0);
        // "-" is what the slot holds before any accepted answer; a refused one must not store the
        // solution.
        QCOMPARE(m_record.slotSolution[k], QString("-"));
        QCOMPARE(attempts.size(), 0);
        // The refused text takes no number in the log, so the next accepted answer is still number
        // 1.
        QCOMPARE(int(m_record.answerSerial), 0);
    }

    // Typing 12 in front of problem 9's blank leaves a trailing blank, which is refused.
    void typedBeforeTheBlank()
    {
        auto w = makeWindow(m_record, 9);
        // The cursor goes before the blank. A blank in front of a number is accepted but one
        // behind it is not, so the same keys give a different result from the usual " 12".
        edit(w.get())->home(false);
        QTest::keyClicks(edit(w.get()), "12");
        QCOMPARE(edit(w.get())->text(), QString("12 "));
        ok(w.get())->click();
        QCOMPARE(m_services->errors.size(), 1);
        QCOMPARE(m_record.slotAttempts[3], 0);
    }

    // Right then wrong: the score stays, the penalty counts; "Ok" needs a change each time.
    void secondAnswer_data()
    {
        QTest::addColumn<int>("p");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("problem 1") << 1 << "/";
        QTest::newRow("problem 6") << 6 << "/ ";
    }
    void secondAnswer()
    {
        QFETCH(int, p);
        QFETCH(QString, suffix);
        auto w = makeWindow(m_record, p, 12);
        const int k = w->traits().slot;
        QSignalSpy attempts(w.get(), &ProblemWindow::attemptsChanged);
        QTest::keyClicks(edit(w.get()), "12");
        ok(w.get())->click();
        // A click on a disabled button does nothing, so the count stays at 1.
        ok(w.get())->click(); // disabled: no second acceptance of the same text
        QCOMPARE(m_record.slotAttempts[k], 1);
        // The accepted answer is selected; End keeps it and puts the cursor after it.
        QTest::keyClick(edit(w.get()), Qt::Key_End);
        // Turns 12 into 1, a wrong answer that comes after the right one.
        QTest::keyClick(edit(w.get()), Qt::Key_Backspace);
        QVERIFY(ok(w.get())->isEnabled());
        ok(w.get())->click();
        QCOMPARE(m_record.slotScore[k], 5);
        QCOMPARE(m_record.slotPenalty[k], -1);
        // 5 points for the right answer less 1 for the wrong one give 4. The score itself is not
        // taken back, but the given answer is now the later one, 1.
        QCOMPARE(m_record.slotPoints(k), 4);
        QCOMPARE(m_record.slotGivenAnswer[k], 1);
        QCOMPARE(attempts.size(), 2);
        QCOMPARE(attempts[1][1].toString(), "2" + suffix);
        QCOMPARE(lastLogLine(), "2) 10:00:00" + cp1251(logLabel(k)) + "1\r");
    }

    // "Ok" compares with the expected answer and stores the solution the problem gives.
    void solutionOfTheProblem()
    {
        // The solution begins with a carriage return, and the record must keep it unchanged; it
        // becomes a line break only when shown in the window.
        auto w = makeWindow(m_record, 1, -616, "\r I= -280+(-140)+(-196)= -616");
        QTest::keyClicks(edit(w.get()), "-616");
        ok(w.get())->click();
        QCOMPARE(m_record.slotScore[1], 5);
        QCOMPARE(m_record.slotSolution[1], QString("\r I= -280+(-140)+(-196)= -616"));
    }

    // after is the answer status once "Далее.." was pressed: problems 1 and 9 leave the acceptance
    // message, problems 5, 8 and 10 empty it, and problem 6 invites a correction.
    void hideExtras_data()
    {
        QTest::addColumn<int>("p");
        QTest::addColumn<QString>("after");
        QTest::newRow("problem 1") << 1 << "Ответ принят";
        QTest::newRow("problem 5") << 5 << "";
        QTest::newRow("problem 6") << 6 << "Ответ можно исправить";
        QTest::newRow("problem 9") << 9 << "Ответ принят";
        QTest::newRow("problem 8") << 8 << "";
        QTest::newRow("problem 10") << 10 << "";
    }
    void hideExtras()
    {
        QFETCH(int, p);
        QFETCH(QString, after);
        auto w = makeWindow(m_record, p);
        w->show();
        edit(w.get())->end(false);
        // 3 is wrong, yet the status is set to "Ответ принят" for any accepted answer, so the rows
        // start from the same text.
        QTest::keyClicks(edit(w.get()), "3");
        ok(w.get())->click();
        child<QPushButton>(w.get(), "nextButton")->click();
        QVERIFY(!w->isVisible());
        QCOMPARE(label1(w.get()), after);
        // Shown again with the state it had.
        w->show();
        QCOMPARE(label1(w.get()), after);
        QVERIFY(edit(w.get())->text().endsWith("3"));
    }

    // Problem 6, whose "Далее.." writes the answer status: the close box hides without that extra
    // step.
    void closeBoxOnlyHides()
    {
        auto w = makeWindow(m_record, 6);
        w->show();
        QTest::keyClicks(edit(w.get()), "8");
        // close() reports success but the window object lives on, as the test still reads its
        // controls afterwards.
        QVERIFY(w->close());
        QVERIFY(!w->isVisible());
        // The typing had already emptied the status; pressing "Далее.." would have written "Ответ
        // можно исправить" here.
        QCOMPARE(label1(w.get()), QString());
        QCOMPARE(edit(w.get())->text(), QString("8"));
    }

    // Each paint draws the figure, then writes the slot's statement file and loads it.
    void paintWritesStatement()
    {
        FakeProblemLog log;
        auto w = makeWindow(m_record, 6, 12, "S", &log);
        // The folder is shared by all tests, so a file left by an earlier one could hide a paint
        // that writes nothing.
        QFile::remove("text5.rtf");
        // grab() paints the box once without showing the window, which gives exactly one paint to
        // count.
        child<QWidget>(w.get(), "figureBox")->grab();
        QCOMPARE(log.paints, 1);
        QFile file("text5.rtf");
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Each statement line ends in a carriage return and line feed, the last one too, and the
        // Russian text is in code page 1251.
        QCOMPARE(file.readAll(), "{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil MS Sans Serif;}}\r\n\\fs20 " +
                                     cp1251("Найти силу.") + " \\par\r\n}\r\n");
        QVERIFY(child<QTextEdit>(w.get(), "statementView")->toPlainText().contains("Найти силу."));
        QCOMPARE(m_services->errors, QStringList());
    }

    void windowWithoutProblemWritesNothing()
    {
        // A null problem is allowed: painting draws and writes nothing, and an answer is still
        // counted as an attempt.
        ProblemWindow w(windowTraits(2), m_record, nullptr);
        QFile::remove("text1.rtf");
        RecordingCanvas canvas(550, 560);
        w.paintFigure(canvas);
        QVERIFY(canvas.calls().isEmpty());
        QVERIFY(!QFile::exists("text1.rtf"));
        QTest::keyClicks(edit(&w), "0");
        ok(&w)->click();
        QCOMPARE(m_record.slotAttempts[1], 1);
    }

    // A statement file that cannot be written is reported once, not on every repaint, and
    // again only after a later write succeeded; the answer still counts.
    void statementFailureReportedOnce()
    {
        FakeProblemLog log;
        auto w = makeWindow(m_record, 7, 33, "S", &log);
        QFile::remove("text4.rtf");
        // A folder under the file's name makes each write fail, whatever the account's rights,
        // until it is removed.
        QVERIFY(QDir().mkdir("text4.rtf"));
        RecordingCanvas canvas(585, 550);
        for (int i = 0; i < 3; ++i)
            w->paintFigure(canvas);
        QCOMPARE(m_services->errors.size(), 0); // posted, not shown from inside the paint
        // Posted calls run now and the short wait lets the rest of the event loop run. Three
        // failed paints must have left a single box.
        QCoreApplication::sendPostedEvents();
        QTest::qWait(1);
        QCOMPARE(m_services->errors.size(), 1);
        QVERIFY(m_services->errors[0].contains("text4.rtf"));
        w->paintFigure(canvas);
        QTest::qWait(1);
        QCOMPARE(m_services->errors.size(), 1);

        // The answer is judged by the problem in memory and does not depend on the statement file.
        QTest::keyClicks(edit(w.get()), "33");
        ok(w.get())->click();
        QCOMPARE(m_record.slotScore[4], 5);

        QVERIFY(QDir().rmdir("text4.rtf"));
        // This paint writes the file, which ends the run of failures, so that the next failure is
        // reported as a new one.
        w->paintFigure(canvas);
        QVERIFY(QFile::exists("text4.rtf"));
        QVERIFY(QFile::remove("text4.rtf"));
        QVERIFY(QDir().mkdir("text4.rtf"));
        w->paintFigure(canvas);
        QTest::qWait(1);
        QCOMPARE(m_services->errors.size(), 2);
        // 3 + 1 + 1 + 1 paints: the figure is drawn each time, whether or not the file can be
        // written.
        QCOMPARE(log.paints, 6);
        QVERIFY(QDir().rmdir("text4.rtf"));
    }

    // The answer field takes the smallest integer whole and nothing much longer, whichever
    // way the characters come.
    void answerLengthBounded()
    {
        // Written as a subtraction because 2147483648 does not fit an int, so the smallest value
        // cannot be written as a plain negated int literal.
        auto w = makeWindow(m_record, 3, -2147483647 - 1);
        QLineEdit* field = edit(w.get());
        QTest::keyClicks(field, "-2147483648");
        QCOMPARE(field->text(), QString("-2147483648"));
        QTest::keyClicks(field, QString(30, u'0'));
        // The 11 characters of the number leave room for 4 of the 30 zeros; the field then stops
        // at 15.
        QCOMPARE(field->text().size(), 15);
        field->setText(QString(100, u'1'));
        // A text set by the program is cut to 15 characters, unlike a pasted one, which is refused
        // whole.
        QCOMPARE(field->text().size(), 15);
        field->setText("-2147483648");
        ok(w.get())->click();
        QCOMPARE(m_record.slotScore[2], 5);
    }

    // A statement file the disk refused is written with the next tick once the disk takes it,
    // without waiting for the figure to be uncovered.
    void owedStatementWrittenAtTheNextTick()
    {
        auto w = makeWindow(m_record, 1);
        QFile::remove("text1.rtf");
        QVERIFY(QDir().mkdir("text1.rtf"));
        RecordingCanvas canvas(550, 560);
        w->paintFigure(canvas);
        // The seconds text arrives once per tick and doubles as the moment for a retry. The folder
        // is still there, so this retry fails and must leave it alone.
        w->setSecondsText("100");
        QCOMPARE(entryKind("text1.rtf"), EntryKind::Folder);
        QVERIFY(QDir().rmdir("text1.rtf"));
        w->setSecondsText("99");
        QFile file("text1.rtf");
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), encodeLines(FakeProblem(nullptr, 1, "S").statementLines()));
        file.close();
        // Written once: the next tick does not write it again.
        QVERIFY(QFile::remove("text1.rtf"));
        // Once the write has succeeded nothing is owed, so the deleted file must not come back
        // with this tick.
        w->setSecondsText("98");
        QVERIFY(!QFile::exists("text1.rtf"));
        QTest::qWait(1);
        // The failed paint and the failed retry together give one box.
        QCOMPARE(m_services->errors.size(), 1);
    }

    // A read-only statement file left by an earlier run is replaced by this run's statement,
    // which the view shows; the run writes as a student's account, not as root.
    void readOnlyStaleStatementReplaced()
    {
        // Permission bits do not stop root, so the read-only file would prove nothing under that
        // account. The test needs root only to be able to switch to another one and back.
        if (::geteuid() != 0 && ::getuid() != 0)
            QSKIP("needs to switch to another account: run as root");
        QFile::remove("text2.rtf");
        QVERIFY(writeTextFile("text2.rtf", {"{\\rtf1\\ansi Old statement\\par", "}"}));
        // The other account may read the old statement but not write it, so the stale text could
        // reach the view if the file were not replaced.
        QVERIFY(QFile::setPermissions("text2.rtf", QFile::ReadOwner | QFile::ReadOther));
        const QFile::Permissions folder = QFile::permissions(".");
        // Replacing a file needs write and search rights on its folder, not on the file. The
        // temporary folder is private to its owner, so both are opened to others for this test.
        QVERIFY(QFile::setPermissions(".", folder | QFile::WriteOther | QFile::ExeOther));
        auto w = makeWindow(m_record, 3);
        RecordingCanvas canvas(400, 550);
        // The group is changed first because a process that has given up root may no longer change
        // it. Going back, the user comes first for the same reason.
        QVERIFY(::setegid(65534) == 0 && ::seteuid(65534) == 0);
        w->paintFigure(canvas);
        QVERIFY(::seteuid(0) == 0 && ::setegid(0) == 0);
        QFile::setPermissions(".", folder);
        QFile file("text2.rtf");
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), encodeLines(FakeProblem(nullptr, 1, "S").statementLines()));
        const QString shown = child<QTextEdit>(w.get(), "statementView")->toPlainText();
        // The view must have the new text and none of the old, and the message prints what it
        // showed if not.
        QVERIFY2(shown.contains("Найти силу.") && !shown.contains("Old"), qPrintable(shown));
        QCOMPARE(m_services->errors, QStringList());
        QVERIFY(QFile::remove("text2.rtf"));
    }

    // Whatever keeps the statement file from being written (here a folder in its place), the
    // view shows the statement; the failure is told once.
    void statementShownWhenItsFileFails()
    {
        auto w = makeWindow(m_record, 2, 1, "S", nullptr);
        QTextEdit* view = child<QTextEdit>(w.get(), "statementView");
        QFile::remove("text1.rtf");
        QVERIFY(QDir().mkdir("text1.rtf"));
        RecordingCanvas canvas(550, 560);
        // The result tells that the file was not written, yet the view is filled from the lines in
        // memory.
        QVERIFY(!w->showStatement(1, FakeProblem(nullptr, 1, "S").statementLines()));
        QVERIFY(view->toPlainText().contains("Найти силу."));
        w->paintFigure(canvas);
        QVERIFY(view->toPlainText().contains("Найти силу."));
        QTest::qWait(1);
        // The direct call and the paint failed in the same way, and the student is told once.
        QCOMPARE(m_services->errors.size(), 1);
        QVERIFY(m_services->errors[0].contains("На месте файла находится папка."));
        QVERIFY(QDir().rmdir("text1.rtf"));
    }

    // A link in place of the statement file is replaced by the file itself; the file it
    // pointed to keeps its bytes.
    void linkInPlaceOfStatementNotFollowed()
    {
        auto w = makeWindow(m_record, 1);
        QFile::remove("text1.rtf");
        QVERIFY(writeTextFile("target.txt", {"keep"}));
        // Makes text1.rtf a symbolic link to target.txt; writing through it would overwrite the
        // target.
        QVERIFY(QFile::link("target.txt", "text1.rtf"));
        RecordingCanvas canvas(550, 560);
        w->paintFigure(canvas);
        QCOMPARE(entryKind("text1.rtf"), EntryKind::Regular);
        QFile target("target.txt");
        QVERIFY(target.open(QIODevice::ReadOnly));
        // writeTextFile ended its one line with a carriage return and line feed, so these are the
        // bytes it wrote.
        QCOMPARE(target.readAll(), QByteArray("keep\r\n"));
        QVERIFY(child<QTextEdit>(w.get(), "statementView")->toPlainText().contains("Найти силу."));
        QCOMPARE(m_services->errors, QStringList());
        QVERIFY(QFile::remove("target.txt"));
    }

    // After the review no answer is taken: Ok stays disabled whatever the field does.
    void reviewEndsAnswering()
    {
        auto w = makeWindow(m_record, 5);
        QTest::keyClicks(edit(w.get()), "4");
        QVERIFY(ok(w.get())->isEnabled());
        // Called with an answer typed but not submitted: it hides the field and disables "Ok", so
        // the 4 is never counted.
        w->endAnswering();
        w->setReviewTexts("Ваш ответ 4", "\r I= 5");
        // isHidden() tells that the field was hidden explicitly; isVisible() would be false
        // anyway, as the window was not shown.
        QVERIFY(edit(w.get())->isHidden());
        QVERIFY(!ok(w.get())->isEnabled());
        // A change of text normally enables "Ok", even when the program makes it, so this tries
        // the way that could bring the button back.
        edit(w.get())->setText("12");
        QVERIFY(!ok(w.get())->isEnabled());
        // Calls the handler directly, past the disabled button, to show that it refuses by itself.
        w->submitAnswer();
        QCOMPARE(m_record.slotAttempts[3], 0);
        QCOMPARE(label1(w.get()), QString("Ваш ответ 4"));
        // The carriage return of a solution starts a new line on screen.
        QCOMPARE(child<QLabel>(w.get(), "correctAnswer")->text(), QString("\n I= 5"));
    }

    // After the review "Далее.." leaves the given answer in the answer status in every window, also
    // in those whose "Далее.." otherwise empties it or invites a correction.
    void reviewSurvivesHiding_data()
    {
        QTest::addColumn<int>("p");
        // 5, 8 and 10 normally empty the status, 6 rewrites it, and 1 leaves it alone and serves
        // for comparison.
        for (int p : {5, 6, 8, 10, 1})
            QTest::addRow("problem %d", p) << p;
    }
    void reviewSurvivesHiding()
    {
        QFETCH(int, p);
        auto w = makeWindow(m_record, p);
        w->show();
        w->endAnswering();
        w->setReviewTexts("Ваш ответ 4", " S");
        child<QPushButton>(w.get(), "nextButton")->click();
        QVERIFY(!w->isVisible());
        QCOMPARE(label1(w.get()), QString("Ваш ответ 4"));
    }

    // The windows, each made from its own row, carry their own layout and problem number.
    void windowsFromTheTable()
    {
        // One more row than there are problems, because problems are numbered from 1 and the last
        // one has to be a valid index too.
        m_record.variantParams.assign(std::size_t(problemCount()) + 1, firstParams());
        for (int p = 1; p <= problemCount(); ++p) {
            const std::unique_ptr<ProblemWindow> window = makeProblemWindow(p, m_record);
            QCOMPARE(window->traits().problem, p);
            QCOMPARE(window->objectName(), QStringLiteral("problemWindow%1").arg(p));
            // Making a window must not show it; the caller decides when it appears.
            QVERIFY(!window->isVisible());
        }
    }
};

// Real widgets, the clipboard and focus need a full QApplication, which this macro creates before
// the tests run.
QTEST_MAIN(TestProblemWindow)
#include "test_problemwindow.moc"
