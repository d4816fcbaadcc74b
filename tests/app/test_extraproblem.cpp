// SPDX-License-Identifier: GPL-3.0-or-later
// A problem more than the exam has, added as DESIGN.md's "Adding a problem" says: problem 2's
// unit registered again under the next number, in slot 5 beside the slot's own problems, so
// that slot has one alternative more, and drawn from the protocol after the exam's. The programs'
// pieces take it up from the registry alone: the draw, the exam's windows, scoring and log, the
// record, the review and the practice menu.
#include "examrun.h"

#include "drawtable.h"

#include "platform/runfiles.h"
#include "practice/practicewindow.h"
#include "review/review.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace mech;
using namespace mech::review;
using mech::examrun::readAll;
using mech::examrun::writeAll;

namespace {

constexpr int kExtraSlot = 5;
constexpr int kProtocol = kDrawProtocol + 1;

// The first seed of a run started at 10:00:00 (the scripted clock's time: the seed is the
// milliseconds since midnight) whose draw of the new protocol puts problem p into the slot.
quint32 seedDrawing(int p, int slot)
{
    for (quint32 seed = 36000000;; ++seed) {
        RunRecord record;
        SeededRandom random(seed);
        drawVariant(record, random, kProtocol);
        if (record.slotProblem[slot] == p)
            return seed;
    }
}

// The first seed of a run started at 10:00:00 that the first protocol draws as the new one
// does: the same problem in every slot and the same row for every problem both draw.
quint32 seedDrawnAlike()
{
    for (quint32 seed = 36000000;; ++seed) {
        RunRecord first;
        RunRecord newest;
        SeededRandom firstRandom(seed);
        SeededRandom newestRandom(seed);
        drawVariant(first, firstRandom, 1);
        drawVariant(newest, newestRandom, kProtocol);
        bool alike = first.slotProblem == newest.slotProblem;
        for (int p = 1; p <= problemCount(); ++p)
            alike = alike && (problemEntry(p).drawnSince > 1 ||
                              first.variantParams[p] == newest.variantParams[p]);
        if (alike)
            return seed;
    }
}

} // namespace

class TestExtraProblem : public QObject
{
    Q_OBJECT
    int m_builtIn = 0;
    int m_extra = 0;
    // The slot's problems before the extra one joins them.
    QList<int> m_slotBuiltIn;

private Q_SLOTS:
    void initTestCase()
    {
        m_builtIn = problemCount();
        m_slotBuiltIn = slotAlternatives(kExtraSlot);
        ProblemEntry entry = problemEntry(2);
        entry.window.slot = kExtraSlot;
        entry.drawnSince = kProtocol;
        m_extra = addProblemForTest(entry);
    }
    void cleanupTestCase() { removeAddedProblems(); }

    void registryCountsIt()
    {
        QCOMPARE(m_extra, m_builtIn + 1);
        QCOMPARE(problemCount(), m_extra);
        QVERIFY(isProblem(m_extra));
        QCOMPARE(windowTraits(m_extra).problem, m_extra);
        QCOMPARE(slotOfProblem(m_extra), kExtraSlot);
        QCOMPARE(newestDrawProtocol(), kProtocol);
        QVERIFY(isKnownDrawProtocol(kProtocol) && !isKnownDrawProtocol(kProtocol + 1));
        QCOMPARE(slotAlternatives(kExtraSlot), m_slotBuiltIn + QList<int>{m_extra});
        // Runs drawn before it still draw the slot's own.
        QCOMPARE(slotAlternatives(kExtraSlot, kProtocol - 1), m_slotBuiltIn);
    }

    // The new protocol draws each of the slot's alternatives an equal share of the time (within
    // a quarter of it), and a row for the new problem within its ranges; every problem occurs.
    void drawTakesEveryAlternative()
    {
        std::vector<int> drawn(std::size_t(problemCount()) + 1);
        constexpr int kSeeds = 3000;
        for (quint32 seed = 1; seed <= kSeeds; ++seed) {
            RunRecord record;
            SeededRandom random(seed);
            drawVariant(record, random, kProtocol);
            QCOMPARE(record.drawProtocol, kProtocol);
            QCOMPARE(int(record.variantParams.size()), problemCount() + 1);
            for (int k = 1; k <= kSlotCount; ++k) {
                QVERIFY(slotAlternatives(k, kProtocol).contains(record.slotProblem[k]));
                ++drawn.at(record.slotProblem[k]);
            }
            for (int c = 1; c <= kParamColumns; ++c) {
                const int v = record.variantParams[m_extra][c];
                QVERIFY(v >= 1 && v <= problemEntry(m_extra).ranges[c]);
            }
        }
        const int share = kSeeds / int(slotAlternatives(kExtraSlot).size());
        for (int p : slotAlternatives(kExtraSlot))
            QVERIFY2(drawn[p] > share * 3 / 4 && drawn[p] < share * 5 / 4,
                     qPrintable(QStringLiteral("problem %1: %2").arg(p).arg(drawn[p])));
        for (int p = 1; p <= problemCount(); ++p)
            QVERIFY2(drawn[p] > 0, qPrintable(QString::number(p)));
    }

    // With the new row registered, the exam's protocol still draws every seed as recorded.
    void earlierProtocolUnchanged()
    {
        for (const drawtable::Recorded& r : drawtable::kDraws)
            QCOMPARE(drawtable::drawText(r.seed), QByteArray(r.draw));
        QCOMPARE(drawtable::blockSha1(drawtable::kBlocks[0].first),
                 QByteArray(drawtable::kBlocks[0].sha1));
    }

    // A recorded run that drew the new problem: its window takes answers, the log and the
    // record say so, and the review draws the run again with the record's protocol and
    // scores it as the exam did.
    void examRunIsScoredLoggedAndReviewed()
    {
        QTemporaryDir dir;
        examrun::Script script;
        script.seed = seedDrawing(m_extra, kExtraSlot);
        script.recorded = true;
        script.answers[kExtraSlot] = {QStringLiteral("W"), QStringLiteral("R")};
        script.answers[1] = {QStringLiteral("R")};
        const examrun::Outcome exam = examrun::runExam(dir.path(), script);
        QCOMPARE(exam.problem[kExtraSlot], m_extra);
        QCOMPARE(exam.attempts[kExtraSlot], 2);
        QCOMPARE(exam.points[kExtraSlot], kFullMarks - 1);
        QCOMPARE(exam.total, 2 * kFullMarks - 1);

        const QByteArray record = readAll(QDir(dir.path()).filePath(runRecordFileName()));
        QVERIFY2(record.contains("\ndraw=" + QByteArray::number(kProtocol) + '\n'),
                 record.constData());
        QVERIFY(!readAll(QDir(dir.path()).filePath(statementFileName(kExtraSlot))).isEmpty());

        // The review's attempts and points come from the log's answer lines.
        const RunReview run = reviewRun(dir.path());
        QVERIFY(run.read);
        QStringList flags;
        for (const Flag& f : run.flags)
            flags << flagCodeName(f.code) + QStringLiteral(": ") + f.detail;
        QVERIFY2(flags.isEmpty(), qPrintable(flags.join(u' ')));
        const SlotReview& slot = run.slots[kExtraSlot];
        QCOMPARE(slot.problem, m_extra);
        QVERIFY(slot.statementPresent);
        QCOMPARE(slot.attempts, 2);
        QCOMPARE(slot.points.value_or(-100), exam.points[kExtraSlot]);
        QCOMPARE(run.total.value_or(-100), exam.total);

        // The class statistics have a row for it.
        const ClassStats stats = classStats({run});
        QCOMPARE(int(stats.problems.size()), problemCount() + 1);
        QCOMPARE(stats.problems[m_extra].runs, 1);
    }

    // A record naming a protocol the review does not know is refused with its own flag and no
    // total, never drawn again with another protocol; one naming none is the first protocol's.
    void unknownProtocolIsRefused_data()
    {
        QTest::addColumn<QByteArray>("draw");
        QTest::addColumn<bool>("refused");
        QTest::newRow("one higher than the newest")
            << QByteArray("draw=" + QByteArray::number(kProtocol + 1) + "\n") << true;
        QTest::newRow("not a number") << QByteArray("draw=two\n") << true;
        QTest::newRow("none: the first protocol") << QByteArray() << false;
    }
    void unknownProtocolIsRefused()
    {
        QFETCH(QByteArray, draw);
        QFETCH(bool, refused);
        QTemporaryDir dir;
        examrun::Script script;
        // A seed both protocols draw alike, so that a record without the field, drawn again
        // with the first protocol, still fits the run.
        script.seed = seedDrawnAlike();
        script.recorded = true;
        script.answers[1] = {QStringLiteral("R")};
        script.answers[kExtraSlot] = {QStringLiteral("R")};
        // The record is rewritten as an older or a newer exam would have written it.
        const examrun::Outcome exam = examrun::runExam(dir.path(), script);
        const QString recordPath = QDir(dir.path()).filePath(runRecordFileName());
        QByteArray record = readAll(recordPath);
        const qsizetype at = record.indexOf("\ndraw=");
        QVERIFY(at >= 0);
        record.remove(at + 1, record.indexOf('\n', at + 1) - at);
        record.insert(at + 1, draw);
        QVERIFY(writeAll(recordPath, record));

        const RunReview run = reviewRun(dir.path());
        QCOMPARE(run.hasFlag(FlagCode::UnknownDraw), refused);
        if (refused) {
            QVERIFY(!run.total);
            QVERIFY(!run.slots[1].points);
            return;
        }
        QVERIFY(run.flags.isEmpty());
        QCOMPARE(run.total.value_or(-100), exam.total);
    }

    // The practice menu lists it, opens it and tallies it like any other.
    void practiceTakesIt()
    {
        FakeServices services;
        SeededRandom random(3);
        PracticeMenu menu(random);
        auto* button = menu.findChild<QPushButton*>(QStringLiteral("problemButton%1").arg(m_extra));
        QVERIFY(button);
        QVERIFY(button->text().startsWith(QStringLiteral("%1. ").arg(m_extra)));
        PracticeWindow* window = menu.openProblem(m_extra);
        QVERIFY(window);
        auto* field = window->findChild<QLineEdit*>(QStringLiteral("answerField"));
        QTest::keyClicks(field, QStringLiteral("1"));
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(menu.tally().problems.at(m_extra).tries, 1);
        QCOMPARE(menu.tally().total.tries, 1);
        window->close();
    }
};

QTEST_MAIN(TestExtraProblem)
#include "test_extraproblem.moc"
