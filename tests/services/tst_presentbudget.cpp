// When the surface may show a frame: at once while the bucket of three
// frames per display frame holds one, otherwise once a third of a display
// frame has refilled one. Times are given, not read from a clock.

#include "services/drawing/PresentBudget.h"

#include <QtTest>

#include <vector>

namespace {

constexpr std::int64_t Ms = 1'000'000;
constexpr std::int64_t Us = 1'000;
constexpr std::int64_t Window = 16 * Ms;
constexpr std::int64_t RowWindow = 16'500 * Us;  // a third of it is a whole 5.5 ms

} // namespace

class TestPresentBudget : public QObject {
    Q_OBJECT

private slots:
    // A motion arrives at each time; the surface shows its frame as soon as
    // the budget lets it, and motions that arrive while a frame waits are
    // shown with it. The column lists, per motion, how long it waited.
    void framesWaitOnlyPastTheBudget_data()
    {
        static_assert(PresentBudget::FramesPerWindow == 3, "the rows count three frames per window");
        using Times = std::vector<std::int64_t>;
        QTest::addColumn<Times>("arrivals");
        QTest::addColumn<Times>("waits");
        QTest::newRow("one motion after a long rest") << Times{500 * Ms} << Times{0};
        QTest::newRow("three motions in a display frame, all at once") << Times{0, 5 * Ms, 10 * Ms} << Times{0, 0, 0};
        QTest::newRow("the fourth in quick succession waits for a refill")
            << Times{0, 1 * Ms, 2 * Ms, 3 * Ms} << Times{0, 0, 0, 2'500 * Us};
        QTest::newRow("a 125 Hz mouse never waits")
            << Times{0, 8 * Ms, 16 * Ms, 24 * Ms, 32 * Ms, 40 * Ms, 48 * Ms} << Times{0, 0, 0, 0, 0, 0, 0};
        QTest::newRow("a 500 Hz mouse: three at once, then a frame per third of a display frame")
            << Times{0, 2 * Ms, 4 * Ms, 6 * Ms, 8 * Ms, 10 * Ms, 12 * Ms, 14 * Ms, 16 * Ms}
            << Times{0, 0, 0, 0, 3 * Ms, 1 * Ms, 4'500 * Us, 2'500 * Us, 500 * Us};
        QTest::newRow("a short rest gives back what it lasted")
            << Times{0, 1 * Ms, 2 * Ms, 10 * Ms, 11 * Ms, 12 * Ms} << Times{0, 0, 0, 0, 0, 4'500 * Us};
        QTest::newRow("a long rest fills the bucket again")
            << Times{0, 1 * Ms, 2 * Ms, 30 * Ms, 31 * Ms, 32 * Ms, 33 * Ms} << Times{0, 0, 0, 0, 0, 0, 2'500 * Us};
    }
    void framesWaitOnlyPastTheBudget()
    {
        QFETCH(std::vector<std::int64_t>, arrivals);
        QFETCH(std::vector<std::int64_t>, waits);
        PresentBudget budget(RowWindow);
        std::vector<std::int64_t> waited;
        std::int64_t waitingUntil = -1;  // when the frame that waits is shown
        for (const std::int64_t at : arrivals) {
            if (at < waitingUntil) {
                waited.push_back(waitingUntil - at);
                continue;
            }
            const std::int64_t wait = budget.waitFrom(at);
            if (wait > 0)
                QCOMPARE(budget.waitFrom(at + wait), 0);  // and not a moment later
            budget.spend(at + wait);
            waitingUntil = at + wait;
            waited.push_back(wait);
        }
        QCOMPARE(waited, waits);
    }

    // However the motions come, the frames shown stay within the budget: a
    // stretch of one display frame holds at most a full bucket and what
    // refills during it, twice FramesPerWindow.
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
        // and over the whole run no more than a full bucket and one frame
        // per refill since the first
        const std::int64_t refill = Window / PresentBudget::FramesPerWindow;
        QVERIFY(std::int64_t(shown.size()) <= PresentBudget::FramesPerWindow + (shown.back() - shown.front()) / refill);
    }
};

QTEST_APPLESS_MAIN(TestPresentBudget)
#include "tst_presentbudget.moc"
