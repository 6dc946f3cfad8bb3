// When the Wayland surface may show a frame: at once while the display
// frame's budget lasts, otherwise at that window's end. Times are given,
// not read from a clock.

#include "services/PresentBudget.h"

#include <QtTest>

#include <vector>

namespace {

constexpr std::int64_t Ms = 1'000'000;
constexpr std::int64_t Window = 16 * Ms;

} // namespace

class TestPresentBudget : public QObject {
    Q_OBJECT

private slots:
    // A motion arrives at each time; the surface shows its frame as soon as
    // the budget lets it (at once, or when the wait ends, before the next
    // motion). The column lists, per motion, how long its frame waited.
    void framesWaitOnlyPastTheBudget_data()
    {
        static_assert(PresentBudget::FramesPerWindow == 3, "the rows count three frames per window");
        QTest::addColumn<std::vector<std::int64_t>>("arrivals");
        QTest::addColumn<std::vector<std::int64_t>>("waits");
        QTest::newRow("one motion after a long rest") << std::vector<std::int64_t>{500 * Ms}
                                                      << std::vector<std::int64_t>{0};
        QTest::newRow("three motions in a window, all at once")
            << std::vector<std::int64_t>{0, 5 * Ms, 10 * Ms} << std::vector<std::int64_t>{0, 0, 0};
        QTest::newRow("the fourth waits for the window's end")
            << std::vector<std::int64_t>{0, 2 * Ms, 4 * Ms, 6 * Ms} << std::vector<std::int64_t>{0, 0, 0, 10 * Ms};
        QTest::newRow("a 125 Hz mouse on a 62.5 Hz window: never waits")
            << std::vector<std::int64_t>{0, 8 * Ms, 16 * Ms, 24 * Ms, 32 * Ms, 40 * Ms, 48 * Ms}
            << std::vector<std::int64_t>{0, 0, 0, 0, 0, 0, 0};
        QTest::newRow("a 500 Hz mouse: three per window, then the next window starts with the late one")
            << std::vector<std::int64_t>{0, 2 * Ms, 4 * Ms, 6 * Ms, 17 * Ms, 19 * Ms, 21 * Ms}
            << std::vector<std::int64_t>{0, 0, 0, 10 * Ms, 0, 0, 11 * Ms};
        QTest::newRow("a window starts at the first frame after the last one ended")
            << std::vector<std::int64_t>{0, 1 * Ms, 2 * Ms, 30 * Ms, 31 * Ms, 32 * Ms, 45 * Ms}
            << std::vector<std::int64_t>{0, 0, 0, 0, 0, 0, 1 * Ms};
    }
    void framesWaitOnlyPastTheBudget()
    {
        QFETCH(std::vector<std::int64_t>, arrivals);
        QFETCH(std::vector<std::int64_t>, waits);
        PresentBudget budget(Window);
        std::vector<std::int64_t> waited;
        for (const std::int64_t at : arrivals) {
            const std::int64_t wait = budget.waitFrom(at);
            QCOMPARE(budget.allows(at), wait == 0);
            if (wait > 0)
                QVERIFY(budget.allows(at + wait));
            budget.spend(at + wait);
            waited.push_back(wait);
        }
        QCOMPARE(waited, waits);
    }

    // However the motions come, the frames shown stay within the budget: a
    // window holds at most FramesPerWindow, so any stretch of one display
    // frame (which meets at most two windows) holds at most twice that.
    void noStretchOfOneFrameHoldsMoreThanTwoBudgets()
    {
        PresentBudget budget(Window);
        std::vector<std::int64_t> shown;
        std::int64_t at = 0;
        for (int n = 0; n < 2000; ++n) {
            at += (n * 7919) % (3 * Ms) + 1;  // 1 ns to 3 ms apart, in no pattern
            const std::int64_t when = at + budget.waitFrom(at);
            budget.spend(when);
            shown.push_back(when);
            at = when;
        }
        const std::size_t twice = 2 * PresentBudget::FramesPerWindow;
        for (std::size_t k = twice; k < shown.size(); ++k)
            QVERIFY2(shown[k] - shown[k - twice] > Window,
                     qPrintable(QStringLiteral("frames %1 and %2").arg(k - twice).arg(k)));
        // and over the whole run no more than the budget per window on average
        QVERIFY(std::int64_t(shown.size()) <= PresentBudget::FramesPerWindow * (shown.back() / Window + 1));
    }
};

QTEST_APPLESS_MAIN(TestPresentBudget)
#include "tst_presentbudget.moc"
