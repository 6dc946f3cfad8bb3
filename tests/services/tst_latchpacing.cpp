// One frame per refresh, just before the compositor's deadline: what the
// pacing learns from the compositor's reports and how long it tells a frame
// to wait, step by step on times the rows give.

#include "services/drawing/LatchPacing.h"

#include <QtTest>

#include <cmath>

namespace {

constexpr std::int64_t Reported = 16'000'000;  // the refresh the rows' compositor reports

std::int64_t ns(const QString& ms)
{
    return std::llround(ms.toDouble() * 1e6);
}

} // namespace

class TestLatchPacing : public QObject {
    Q_OBJECT

private slots:
    // Each step is "<ms> <what>":
    //   commit                   a frame went out then
    //   shown <commit> <shown> [<refresh>]
    //                            the compositor reported the frame of
    //                            <commit> shown at <shown> (ms), with its
    //                            refresh (16 ms unless given)
    //   wait                     how long a frame gathered now must wait:
    //                            "wait <µs>", or "budget" when the latch is
    //                            not known and the budget decides
    //   lead, refresh            what was learned: "lead <µs>", "refresh <ns>"
    // The outcomes list what the asking steps answered, in order. With the
    // 16 ms refresh the lead starts at half of it, 8 ms; a frame is meant to
    // go out 0.25 ms before the latch.
    void decisions_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("outcomes");

        // The first report: refreshes every 16 ms, the last at 10, lead 8.
        const QStringList firstReport{"0 commit", "11 shown 0 10"};
        // A stroke after it: its first frame at once at 20; its report says
        // it reached the refresh at 42, as promised.
        const QStringList dragUnderWay = firstReport + QStringList{"20 commit", "43 shown 20 42"};

        QTest::newRow("no report: the budget decides")
            << QStringList{"0 commit", "2 wait", "4 commit", "6 wait"} << QStringList{"budget", "budget"};
        QTest::newRow("no refresh in the reports: the budget decides")
            << QStringList{"0 commit", "11 shown 0 10 0", "12 wait"} << QStringList{"budget"};
        QTest::newRow("lone stroke: after a rest at once, then the budget until its report")
            << firstReport + QStringList{"100 wait", "100 commit", "102 wait"} << QStringList{"wait 0", "budget"};
        QTest::newRow("drag: just before the latch; after the frame but before the latch at once; then the next latch")
            << dragUnderWay + QStringList{"44 wait", "49.75 commit", "49.9 wait", "51 wait"}
            << QStringList{"wait 5750", "wait 0", "wait 14750"};
        QTest::newRow("burst: every stamp waits for the same moment")
            << dragUnderWay + QStringList{"44 wait", "46 wait", "49 wait", "49.75 wait"}
            << QStringList{"wait 5750", "wait 3750", "wait 750", "wait 0"};
        QTest::newRow("deadline learned: a frame a refresh late moves the latch before its commit")
            << dragUnderWay + QStringList{"49.75 commit", "60 commit", "75 shown 49.75 74", "75 lead", "76 wait"}
            << QStringList{"lead 8500", "wait 5250"};
        QTest::newRow("deadline learned: a frame in its refresh after a late commit moves the latch after it")
            << dragUnderWay + QStringList{"49.75 commit", "52 commit", "59 shown 52 58", "59 lead"}
            << QStringList{"lead 6000"};
        QTest::newRow("after a rest: at once, then nothing trusted until its report, then the new refreshes")
            << dragUnderWay + QStringList{"200 wait", "200 commit", "201 wait", "213 shown 200 212", "214 wait"}
            << QStringList{"wait 0", "budget", "wait 5750"};
        QTest::newRow("refresh learned: a compositor that shows every 19 ms while it reports 16; idle, it teaches none")
            << firstReport + QStringList{"20 commit", "30 shown 20 29", "40 commit", "49 shown 40 48", "60 commit",
                                         "68 shown 60 67", "68 refresh", "68 lead", "80 commit", "93 shown 80 92",
                                         "93 refresh", "93 lead"}
            << QStringList{"refresh 16990234", "lead 7000", "refresh 16990234", "lead 7000"};
    }
    void decisions()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, outcomes);
        LatchPacing pacing;
        QStringList answered;
        for (const QString& step : steps) {
            const QStringList words = step.split(u' ');
            const std::int64_t now = ns(words[0]);
            const QString what = words[1];
            if (what == "commit") {
                pacing.shown(now);
            } else if (what == "shown") {
                const std::int64_t refresh = words.size() > 4 ? ns(words[4]) : Reported;
                pacing.presented(ns(words[2]), ns(words[3]), refresh);
            } else if (what == "wait") {
                answered << (pacing.knowsTheLatch()
                                 ? QStringLiteral("wait %1").arg(pacing.waitAtSleep(now, now) / 1000)
                                 : QStringLiteral("budget"));
            } else if (what == "lead") {
                answered << QStringLiteral("lead %1").arg(pacing.leadNs() / 1000);
            } else if (what == "refresh") {
                answered << QStringLiteral("refresh %1").arg(pacing.refreshNs());
            } else {
                QFAIL(qPrintable("no such step: " + step));
            }
        }
        QCOMPARE(answered, outcomes);
    }
};

QTEST_APPLESS_MAIN(TestLatchPacing)
#include "tst_latchpacing.moc"
