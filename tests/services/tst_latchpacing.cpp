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
    //   shown <commit> <shown> <number> [<refresh>]
    //                            the compositor reported the frame of
    //                            <commit> shown at <shown> (ms), in its
    //                            refresh <number>, reporting a refresh
    //                            interval of 16 ms unless given
    //   discarded <commit>       the frame of <commit> was never shown
    //   took <ms>                committing a frame took that long (the
    //                            pacing keeps a running mean, a quarter per
    //                            frame)
    //   wait                     how long a frame gathered now must wait:
    //                            "wait <µs>", or "budget" when the latch is
    //                            not known and the budget decides
    //   lead, refresh            what was learned: "lead <µs>", "refresh <ns>"
    // The outcomes list what the asking steps answered, in order. With the
    // 16 ms refresh the lead is at most 16 ms until a report says more; a
    // frame is meant to go out 0.25 ms before the latch.
    void decisions_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("outcomes");

        // A compositor that shows a picture every 16 ms, at 10, 26, 42 ...,
        // taken 8 ms before (its lead): a commit reaches the first refresh
        // whose latch is at or after it. Its first report: the lead is at
        // most 10 ms, and frames are meant for halfway, 5 ms.
        const QStringList firstReport{"0 commit", "11 shown 0 10 1"};
        // A stroke after it: its first frame at once at 20, which reached
        // the refresh at 42, not 26 as 5 ms promised: the lead is at least
        // 6 and at most 10. Each refresh's frame goes out by 10; the guess
        // is 8, halfway.
        const QStringList dragUnderWay = firstReport + QStringList{"20 commit", "43 shown 20 42 3"};

        QTest::newRow("no report: the budget decides")
            << QStringList{"0 commit", "2 wait", "4 commit", "6 wait"} << QStringList{"budget", "budget"};
        QTest::newRow("no refresh in the reports: the budget decides")
            << QStringList{"0 commit", "11 shown 0 10 1 0", "12 wait"} << QStringList{"budget"};
        QTest::newRow("lone stroke: after a rest at once, then the budget until its report")
            << firstReport + QStringList{"100 wait", "100 commit", "102 wait"} << QStringList{"wait 0", "budget"};
        QTest::newRow("drag: by the proven latch; after that frame but before the guessed latch at once; then the next")
            << dragUnderWay + QStringList{"44 wait", "47.75 commit", "49.9 wait", "51 wait"}
            << QStringList{"wait 3750", "wait 0", "wait 12750"};
        QTest::newRow("a shape sent at once before the guessed latch, shown in time, narrows the search")
            << dragUnderWay + QStringList{"47.75 commit", "49 commit", "59 shown 49 58 4", "59 lead", "60 wait"}
            << QStringList{"lead 7500", "wait 4750"};
        QTest::newRow("a shape sent at once too late for the latch, replaced unseen, proves the latch before it")
            << dragUnderWay + QStringList{"47.75 commit", "49.5 commit", "59 shown 47.75 58 4", "65 discarded 49.5",
                                          "65 lead"}
            << QStringList{"lead 9250"};
        QTest::newRow("a frame replaced before its refresh was shown tells nothing")
            << dragUnderWay + QStringList{"47.75 commit", "49.5 commit", "50 discarded 47.75", "50 lead"}
            << QStringList{"lead 8000"};
        QTest::newRow("a frame that takes time to commit begins that much earlier")
            << dragUnderWay + QStringList{"44 took 2", "44 wait"} << QStringList{"wait 3250"};
        QTest::newRow("burst: every stamp waits for the same moment")
            << dragUnderWay + QStringList{"44 wait", "46 wait", "47 wait", "47.75 wait"}
            << QStringList{"wait 3750", "wait 1750", "wait 750", "wait 0"};
        QTest::newRow("deadline learned: a frame a refresh late proves the latch before its commit")
            << dragUnderWay + QStringList{"49.75 commit", "60 commit", "75 shown 49.75 74 5", "75 lead", "76 wait"}
            << QStringList{"lead 9125", "wait 3750"};
        QTest::newRow("deadline learned: a frame shown as promised proves the latch no earlier than its commit")
            << dragUnderWay + QStringList{"49.75 commit", "52 commit", "59 shown 52 58 4", "59 lead"}
            << QStringList{"lead 6000"};
        QTest::newRow("after a rest: at once, then nothing trusted until its report, then the new refreshes")
            << dragUnderWay + QStringList{"200 wait", "200 commit", "201 wait", "213 shown 200 212 4", "214 wait"}
            << QStringList{"wait 0", "budget", "wait 3750"};
        QTest::newRow("refresh learned: pictures every 19 ms while it reports 16; a rest in between teaches nothing")
            << firstReport + QStringList{"20 commit", "30 shown 20 29 2", "40 commit", "49 shown 40 48 3", "60 commit",
                                         "68 shown 60 67 4", "68 refresh", "68 lead", "80 commit", "93 shown 80 92 5",
                                         "93 refresh", "93 lead"}
            << QStringList{"refresh 19000000", "lead 3500", "refresh 19000000", "lead 3500"};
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
                const std::int64_t refresh = words.size() > 5 ? ns(words[5]) : Reported;
                pacing.presented(ns(words[2]), ns(words[3]), refresh, words[4].toULongLong());
            } else if (what == "discarded") {
                pacing.discarded(ns(words[2]));
            } else if (what == "took") {
                pacing.committingTook(ns(words[2]));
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
