// SPDX-License-Identifier: GPL-3.0-or-later
#include "codepage.h"
#include "platform/services.h"
#include "state/runrecord.h"
#include "state/testlog.h"
#include "text/cp1251.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace mech;

// Runs DesktopServices and the time format helper against real Qt widgets and a real log file. A
// question box blocks inside askYesNo, so each question case first sets a zero timer that fires in
// the box's own event loop, reads the box and answers it, and a second timer that hides a box left
// open. The log case gives DesktopServices a fixed clock and a chosen locale, installs it as the
// current Services, and compares the bytes written to the log.
Q_DECLARE_METATYPE(mech::Reply)

namespace {

using test::cp1251;

using BoxAction = std::function<void(QMessageBox*)>;

} // namespace

// The desktop side of the program: the real question box, the time of day of the clock and the
// log in any locale, Qt's own texts in Russian. Runs under LANG=C.
class TestServices : public QObject
{
    Q_OBJECT
    RunRecord m_record;

private Q_SLOTS:
    // Qt Test calls this before the other slots; questionBox expects the name set here as the
    // title of the box.
    void initTestCase() { QApplication::setApplicationName("Тест по механике"); }

    // Qt's standard buttons and the text fields' menus read Russian whatever the system's
    // language; this test runs in the C locale.
    void russianQtTexts()
    {
        // Under a Russian system locale the texts below could be Russian anyway, so the slot first
        // insists on the C locale.
        QCOMPARE(QLocale::system().name(), QString("C"));
        QVERIFY(installRussianQtTexts(*qApp));
        QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), QString("Отмена"));
        QLineEdit field;
        // createStandardContextMenu hands the menu over to its caller, so the pointer has to
        // delete it.
        std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
        // Only the start is compared, because Qt can add the shortcut to the action's text after
        // the label.
        QVERIFY(menu->actions().value(0)->text().startsWith("&Отменить"));
    }

    // The real box, answered as a student would: closing it by its window is no answer,
    // which ends the test; Escape and "Нет" are No.
    void questionBox_data()
    {
        // The number selects the branch of the switch in questionBox that answers the box; 4 falls
        // to its default branch.
        QTest::addColumn<int>("how");
        QTest::addColumn<Reply>("reply");
        QTest::newRow("closed by its window") << 0 << Reply::Closed;
        QTest::newRow("escape") << 1 << Reply::No;
        QTest::newRow("no") << 2 << Reply::No;
        QTest::newRow("yes") << 3 << Reply::Yes;
        QTest::newRow("return on the focused no") << 4 << Reply::No;
    }
    void questionBox()
    {
        QFETCH(int, how);
        QFETCH(Reply, reply);
        QWidget parent;
        parent.show();
        QString title, text, yes, no;
        // Starts as an icon that is not expected, so the comparison with NoIcon below passes only
        // if the box was really read.
        QMessageBox::Icon icon = QMessageBox::Warning;
        // The timer must be set before askYesNo, which does not return until the box is answered.
        // Capturing the locals by reference works because this slot is still waiting in that call
        // when the timer fires.
        QTimer::singleShot(0, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            // Everything is read before the switch, since answering ends the question and the box
            // may then be gone.
            title = box->windowTitle();
            text = box->text();
            icon = box->icon();
            yes = box->button(QMessageBox::Yes)->text();
            no = box->button(QMessageBox::No)->text();
            switch (how) {
            case 0:
                box->close();
                break;
            case 1:
                QTest::keyClick(box, Qt::Key_Escape);
                break;
            case 2:
                box->button(QMessageBox::No)->click();
                break;
            case 3:
                box->button(QMessageBox::Yes)->click();
                break;
            default:
                // The focus is set explicitly so that Return answers through the focused button,
                // whichever button is the default.
                box->button(QMessageBox::No)->setFocus();
                QTest::keyClick(box->button(QMessageBox::No), Qt::Key_Return);
            }
        });
        // A box left open would hang the test: it fails instead.
        QTimer rescue;
        rescue.setSingleShot(true);
        connect(&rescue, &QTimer::timeout, this, [] {
            if (QWidget* box = QApplication::activeModalWidget())
                box->hide();
        });
        rescue.start(5000);
        DesktopServices desktop;
        QCOMPARE(desktop.askYesNo(&parent, "Закончить тестирование?"), reply);
        // The timer is single-shot, so being active still means that it has not fired: the answer
        // came from the action above and not from the box being hidden.
        QVERIFY(rescue.isActive());
        QCOMPARE(title, QString("Тест по механике"));
        QCOMPARE(text, QString("Закончить тестирование?"));
        QCOMPARE(icon, QMessageBox::NoIcon);
        QCOMPARE(yes, QString("Да"));
        QCOMPARE(no, QString("Нет"));
    }

    // A long question wraps inside the box: every line of it shows whole within the label,
    // none cut at the box's edge, and the box stays narrow enough to read. The title bar still
    // shows the whole application title over a short question.
    void questionWraps_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("the log's retry question")
            << QStringLiteral("Протокол тестирования не удалось дописать в файл \"log.txt\": на "
                              "диске нет свободного места.\nНе записано строк: 7.\n\nПовторить "
                              "запись? Если освободить место на диске, \"Да\" сохранит их; "
                              "\"Нет\" закончит тест без них.");
        // Has no line break at all, so its height in the box comes from wrapping alone.
        QTest::newRow("one long line")
            << QStringLiteral("Длинный вопрос без переводов строки. ").repeated(12);
        QTest::newRow("short") << QStringLiteral("Закончить тестирование?");
    }
    void questionWraps()
    {
        QFETCH(QString, text);
        QWidget parent;
        parent.show();
        QRect shown;
        QRect needed;
        int wantedHeight = 0;
        int height = 0;
        int boxWidth = 0;
        int titleWidth = 0;
        QTimer::singleShot(0, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            // This is the object name that Qt gives the label holding the text of a QMessageBox.
            const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            shown = label->contentsRect();
            // The height of a wrapping label depends on its width, so it is asked for at the width
            // the label really has; otherwise the size hint applies.
            wantedHeight = label->hasHeightForWidth() ? label->heightForWidth(label->width())
                                                      : label->sizeHint().height();
            height = label->height();
            // Measures the text wrapped to the label's inner width. The height of 100000 is merely
            // ample room, so the result is the space that the lines need.
            needed = label->fontMetrics().boundingRect(QRect(0, 0, shown.width(), 100000),
                                                       Qt::TextWordWrap, text);
            boxWidth = box->width();
            titleWidth = box->fontMetrics().horizontalAdvance(box->windowTitle());
            // Answers last, after the measurements, because the click ends the question.
            box->button(QMessageBox::No)->click();
        });
        QTimer rescue;
        rescue.setSingleShot(true);
        connect(&rescue, &QTimer::timeout, this, [] {
            if (QWidget* box = QApplication::activeModalWidget())
                box->hide();
        });
        rescue.start(5000);
        DesktopServices desktop;
        QCOMPARE(desktop.askYesNo(&parent, text), Reply::No);
        QVERIFY(rescue.isActive());
        // Width and height are both checked: a piece that cannot wrap would stick out sideways
        // even where the height is enough.
        QVERIFY2(needed.width() <= shown.width() && needed.height() <= shown.height(),
                 qPrintable(QStringLiteral("text %1x%2 in a label of %3x%4")
                                .arg(needed.width())
                                .arg(needed.height())
                                .arg(shown.width())
                                .arg(shown.height())));
        QVERIFY(wantedHeight <= height);
        QVERIFY2(boxWidth <= 700, qPrintable(QString::number(boxWidth)));
        // Leaves 120 pixels in the title bar beside the title, which matters for the short
        // question, whose text alone would make a narrow box.
        QVERIFY(boxWidth >= titleWidth + 120);
    }

    // The locale's long time format loses its zone cleanly, brackets and commas included;
    // quoted words stay.
    void zoneRemoved_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("format");
        QTest::newRow("ru_RU") << "ru_RU"
                               << "HH:mm:ss";
        QTest::newRow("ca_ES brackets") << "ca_ES"
                                        << "H:mm:ss";
        QTest::newRow("eu_ES brackets") << "eu_ES"
                                        << "HH:mm:ss";
        QTest::newRow("fa_IR brackets") << "fa_IR"
                                        << "H:mm:ss";
        QTest::newRow("zh_TW square brackets") << "zh_TW"
                                               << "Bh:mm:ss";
        // The zone stands before the time here, so the removal must work at the start of the
        // format as well as at its end.
        QTest::newRow("zh_HK zone first") << "zh_HK"
                                          << "APh:mm:ss";
        QTest::newRow("en_US") << "en_US"
                               << "h:mm:ss AP";
        // The quotes stay in the format along with the word: without them its letters would no
        // longer be marked as literal text.
        QTest::newRow("bg_BG quoted word") << "bg_BG"
                                           << "H:mm:ss 'ч'.";
        QTest::newRow("fr_CA quoted words") << "fr_CA"
                                            << "HH 'h' mm 'min' ss 's'";
    }
    void zoneRemoved()
    {
        QFETCH(QString, locale);
        QFETCH(QString, format);
        QCOMPARE(longTimeFormat(QLocale(locale)), format);
    }

    // The clock and the log write the time in the locale's long format where Windows-1251 can
    // write it, else as "H:mm:ss": the log's bytes never carry a character it could not encode.
    void clockAndLogTimes_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("time");
        QTest::newRow("ru_RU") << "ru_RU"
                               << "19:25:35";
        QTest::newRow("en_US") << "en_US"
                               << "7:25:35 PM";
        // Windows-1251 has the Cyrillic letter, so the locale's own format is kept, word included.
        QTest::newRow("bg_BG") << "bg_BG"
                               << "19:25:35 ч.";
        QTest::newRow("ca_ES") << "ca_ES"
                               << "19:25:35";
        QTest::newRow("ko_KR") << "ko_KR"
                               << "19:25:35";
        QTest::newRow("ja_JP") << "ja_JP"
                               << "19:25:35";
        // The locale's own digits are not in Windows-1251, so the time falls back to "H:mm:ss"
        // with ordinary digits.
        QTest::newRow("fa_IR digits") << "fa_IR"
                                      << "19:25:35";
        QTest::newRow("ar_EG digits") << "ar_EG"
                                      << "19:25:35";
        QTest::newRow("zh_TW day period Qt does not write") << "zh_TW"
                                                            << "19:25:35";
    }
    void clockAndLogTimes()
    {
        QFETCH(QString, locale);
        QFETCH(QString, time);
        QTemporaryDir dir;
        // The log is opened by a relative name, so the test works inside the temporary directory
        // and must go back before that directory is removed.
        const QString oldDir = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir.path()));
        DesktopServices desktop([] { return QTime(19, 25, 35); }, QLocale(locale), &cp1251Writable);
        Services::install(&desktop);
        // The record is a member and is used again for every row, so the scores of the row before
        // are cleared first.
        m_record.resetScores();
        m_record.variantNumber = 7;
        Services& services = Services::current();
        QVERIFY(openTestLog(m_record, services.timeOfDay()));
        QVERIFY(logAnswer(m_record, " задача 1. Дан ответ ", "5", services.timeOfDay()));
        QVERIFY(closeTestLog(m_record, services.timeOfDay()));
        // The installed pointer refers to a local object, so it is taken out before that object
        // goes out of scope.
        Services::install(nullptr);
        QFile file(testLogName());
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Read before the working directory changes back. Splitting at the line feed leaves the
        // carriage return on each line, which is why the expected lines end in "\r".
        const QList<QByteArray> lines = file.readAll().split('\n');
        QDir::setCurrent(oldDir);

        QCOMPARE(lines.value(1), cp1251("Начало тестирования " + time + "\r"));
        // The entry is put together from its number, the time, the text and the answer: "1) ",
        // then the time, " задача 1. Дан ответ " and "5".
        QCOMPARE(lines.value(2), cp1251("1) " + time + " задача 1. Дан ответ 5\r"));
        QCOMPARE(lines.value(3), cp1251("Конец тестирования " + time + "\r"));
    }
};

QTEST_MAIN(TestServices)
#include "test_services.moc"
