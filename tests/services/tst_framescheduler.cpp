// When the surface's frames are shown, and which way: the scheduler's
// decisions, driven step by step on a clock that moves only when a step says
// so, against a target whose presenter the steps take away, bring back or
// make refuse.

#include "services/FrameScheduler.h"
#include "services/Presenter.h"

#include <QtTest>

#include <QAbstractEventDispatcher>

namespace {

constexpr std::int64_t Ms = 1'000'000;

// A presenter that counts what it is handed, and refuses it as often as
// told.
struct CountingPresenter final : Presenter {
    int refusals = 0;
    int puts = 0;
    bool put(const QImage&, const std::vector<QRect>&) override
    {
        ++puts;
        if (refusals == 0)
            return true;
        --refusals;
        return false;
    }
    bool replacesQtPainting() const override { return false; }
};

// The surface as the scheduler sees it: a presenter or none, a picture, and
// Qt's painting, which here only counts the regions asked for.
struct Target final : FrameTarget {
    CountingPresenter own;
    bool hasPresenter = true;
    QImage pixels{4, 4, QImage::Format_RGB32};
    QList<QRegion> paintedByQt;

    Presenter* presenter() override { return hasPresenter ? &own : nullptr; }
    const QImage& framePixels() const override { return pixels; }
    void paintByQt(const QRegion& logical) override { paintedByQt << logical; }
};

} // namespace

class TestFrameScheduler : public QObject {
    Q_OBJECT

private slots:
    // Each step is "<ms> <what>": the clock is set to that many milliseconds,
    // then one of
    //   touch       a shape touched device pixels 0..10 (a second touch in
    //               the same frame joins it)
    //   sleep       the event loop is about to sleep
    //   timer       the frame timer fired
    //   qt          the presenter is gone: Qt paints from now on
    //   refuse      the presenter cannot take the next frame offered
    // and after each the outcome: "<frames shown> frames, timer <interval
    // in ms, or 'off'>". The scheduler is made at 0 ms, as if a frame had
    // just been shown, with a 60 Hz display (a 17 ms frame timer).
    void decisions_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("outcomes");

        QTest::newRow("own frames: a shape arms the timer, the loop's sleep shows it")
            << QStringList{"0 touch", "0 sleep"} << QStringList{"0 frames, timer 17", "1 frames, timer 17"};
        QTest::newRow("own frames: a sleep with nothing gathered shows nothing")
            << QStringList{"0 sleep", "0 timer"} << QStringList{"0 frames, timer off", "0 frames, timer off"};
        QTest::newRow("own frames: shapes of one pass are one frame")
            << QStringList{"0 touch", "0 touch", "0 touch", "0 sleep"}
            << QStringList{"0 frames, timer 17", "0 frames, timer 17", "0 frames, timer 17", "1 frames, timer 17"};
        QTest::newRow("own frames: three at once, the fourth waits for a refill, then the timer shows it")
            << QStringList{"0 touch", "0 sleep", "1 touch", "1 sleep", "2 touch", "2 sleep", "3 touch", "3 sleep",
                           "6 timer"}
            << QStringList{"0 frames, timer 17", "1 frames, timer 17", "1 frames, timer 17", "2 frames, timer 17",
                           "2 frames, timer 17", "3 frames, timer 17", "3 frames, timer 17", "3 frames, timer 3",
                           "4 frames, timer off"};
        QTest::newRow("own frames: the timer too waits for the refill")
            << QStringList{"0 touch", "0 sleep", "0 touch", "0 sleep", "0 touch", "0 sleep", "0 touch", "0 timer"}
            << QStringList{"0 frames, timer 17", "1 frames, timer 17", "1 frames, timer 17", "2 frames, timer 17",
                           "2 frames, timer 17", "3 frames, timer 17", "3 frames, timer 17", "3 frames, timer 6"};
        QTest::newRow("own frames: a frame the presenter refuses is offered again a display frame later")
            << QStringList{"0 touch", "0 refuse", "17 timer", "34 timer"}
            << QStringList{"0 frames, timer 17", "0 frames, timer 17", "0 frames, timer 17", "1 frames, timer off"};
        QTest::newRow("Qt paints: a shape a display frame after the last frame is shown at the sleep")
            << QStringList{"0 qt", "17 touch", "17 sleep"}
            << QStringList{"0 frames, timer off", "0 frames, timer 17", "1 frames, timer 17"};
        QTest::newRow("Qt paints: within a display frame of the last, the frame timer shows it")
            << QStringList{"0 qt", "5 touch", "5 sleep", "16 sleep", "22 timer"}
            << QStringList{"0 frames, timer off", "0 frames, timer 17", "0 frames, timer 17", "0 frames, timer 17",
                           "1 frames, timer off"};
        QTest::newRow("Qt paints: a frame shown by a presenter counts as the last frame")
            << QStringList{"100 touch", "100 sleep", "101 qt", "110 touch", "110 sleep", "117 sleep"}
            << QStringList{"0 frames, timer 17", "1 frames, timer 17", "1 frames, timer 17", "1 frames, timer 17",
                           "1 frames, timer 17", "2 frames, timer 17"};
    }
    void decisions()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, outcomes);
        QCOMPARE(steps.size(), outcomes.size());

        std::int64_t now = 0;
        Target target;
        FrameScheduler scheduler(target, [&now] { return now; });
        int frames = 0;
        connect(&scheduler, &FrameScheduler::presented, this, [&] { ++frames; });
        for (qsizetype n = 0; n < steps.size(); ++n) {
            const QStringList step = steps[n].split(u' ');
            now = step[0].toLongLong() * Ms;
            const QString what = step[1];
            if (what == "touch")
                scheduler.touched({0, 0, 10, 10});
            else if (what == "sleep")
                scheduler.loopSleeps();
            else if (what == "timer")
                scheduler.timerFired();
            else if (what == "qt")
                target.hasPresenter = false;
            else if (what == "refuse")
                ++target.own.refusals;
            else
                QFAIL(qPrintable("no such step: " + steps[n]));
            const int timer = scheduler.timerIntervalMs();
            const QString outcome = QStringLiteral("%1 frames, timer %2")
                                        .arg(frames)
                                        .arg(timer < 0 ? QStringLiteral("off") : QString::number(timer));
            QVERIFY2(outcome == outcomes[n], qPrintable(QStringLiteral("after \"%1\": %2, expected %3")
                                                            .arg(steps[n], outcome, outcomes[n])));
        }
    }

    // Which way a frame goes: to the presenter with the device rectangles
    // gathered, or to Qt's painting as the logical region they touch, grown
    // by a pixel (here at two device pixels to the logical one).
    void framesGoThePresentersWayOrQts_data()
    {
        QTest::addColumn<bool>("presenter");
        QTest::addColumn<int>("puts");
        QTest::addColumn<int>("paintsByQt");
        QTest::newRow("a presenter: no Qt paint") << true << 1 << 0;
        QTest::newRow("no presenter: Qt paints") << false << 0 << 1;
    }
    void framesGoThePresentersWayOrQts()
    {
        QFETCH(bool, presenter);
        QFETCH(int, puts);
        QFETCH(int, paintsByQt);
        std::int64_t now = 100 * Ms;
        Target target;
        target.hasPresenter = presenter;
        FrameScheduler scheduler(target, [&now] { return now; });
        scheduler.setRatio(2);
        QList<QRegion> presented;
        connect(&scheduler, &FrameScheduler::presented, this, [&](const QRegion& r) { presented << r; });
        now += 20 * Ms;
        scheduler.touched({10, 10, 20, 20});
        scheduler.touched({400, 10, 402, 12});  // far away: a rectangle of its own
        scheduler.loopSleeps();
        QCOMPARE(target.own.puts, puts);
        QCOMPARE(int(target.paintedByQt.size()), paintsByQt);
        // device 10..20 -> logical 5..10, grown by one: 4..11
        const QRegion expected = QRegion(4, 4, 7, 7) + QRegion(199, 4, 3, 3);
        QCOMPARE(presented, QList<QRegion>{expected});
        if (paintsByQt)
            QCOMPARE(target.paintedByQt.first(), expected);
        QVERIFY(!scheduler.hasGathered());
    }

    // The display's frame sets the timer: 120 Hz arms it for 9 ms.
    void theFrameTimerFollowsTheDisplay()
    {
        std::int64_t now = 0;
        Target target;
        FrameScheduler scheduler(target, [&now] { return now; });
        scheduler.setDisplayFrame(8'333'333);
        scheduler.touched({0, 0, 1, 1});
        QCOMPARE(scheduler.timerIntervalMs(), 9);
    }

    // The real event loop: a shape is shown by the time the loop first
    // announces that it sleeps.
    void theLoopsSleepShowsTheFrame()
    {
        Target target;
        FrameScheduler scheduler(target);
        int frames = 0;
        connect(&scheduler, &FrameScheduler::presented, this, [&] { ++frames; });
        scheduler.touched({0, 0, 10, 10});
        int framesAtSleep = -1;
        QEventLoop loop;
        // Connected after the scheduler's own, so it hears the same sleep later.
        connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &loop, [&] {
            framesAtSleep = frames;
            loop.quit();
        });
        QTimer::singleShot(0, &loop, [] {});  // something to do first, then a sleep
        loop.exec();
        QCOMPARE(framesAtSleep, 1);
        QCOMPARE(target.own.puts, 1);
    }
};

QTEST_GUILESS_MAIN(TestFrameScheduler)
#include "tst_framescheduler.moc"
