/*
 * Counts how many shapes and random values a single penstamp call uses, for each pen, magic mode
 * and rainbow setting, without checking positions. The expected figures are built from kRules and
 * copiesPerBlock. They are then compared with what a Rig's recording surface and constant random
 * source saw. Pens outside 1 to 9 are checked to record no call and take no value.
 */
#include "PenFacts.h"
#include "Rig.h"
#include "stroke/Pens.h"

#include <QtTest>

// How many shapes and random values one pointer event takes, for every pen,
// every magic mode and the rainbow on or off. The expected figures come from
// the rules below, written out here independently of the engine.
namespace {

// shapes and draws take k, the copies each block makes under the mode, and return the totals for
// one event.
struct PenRule {
    int pentype;
    const char* name;
    const char* shapeKind;  // first word of the recorded call
    int (*shapes)(int k);   // shapes per event with k copies per block
    int (*draws)(int k);    // random values per event, rainbow off
};

// Zigzag: block one has a forward segment and its k copies; block two has a backward segment, a
// forward one and k copies. That makes 3 + 2k lines at two values each. Spray takes two values per
// dot and bubbles three per bubble.
const PenRule kRules[] = {
    {1, "thin disc", "Circle", [](int k) { return 1 + k; }, [](int) { return 0; }},
    {2, "normal disc", "Circle", [](int k) { return 1 + k; }, [](int) { return 0; }},
    {3, "big disc", "Circle", [](int k) { return 1 + k; }, [](int) { return 0; }},
    {4, "huge disc", "Circle", [](int k) { return 1 + k; }, [](int) { return 0; }},
    {5, "square", "Box", [](int k) { return 1 + k; }, [](int) { return 0; }},
    {6, "star", "Line", [](int k) { return 4 * (1 + k); }, [](int) { return 0; }},
    {7, "spray", "Circle", [](int k) { return 8 * (1 + k); }, [](int k) { return 16 * (1 + k); }},
    {8, "zigzag", "Line", [](int k) { return 3 + 2 * k; }, [](int k) { return 6 + 4 * k; }},
    {9, "bubbles", "Circle", [](int k) { return 5 * (1 + k); }, [](int k) { return 15 * (1 + k); }},
};

// Mode 3 and mode 6 give three copies, modes 1, 2, 4 and 5 give one, and anything else, negatives
// included, gives none.
int copiesPerBlock(int mode)
{
    constexpr int kCopies[] = {0, 1, 1, 3, 1, 1, 3};
    return mode >= 0 && mode <= 6 ? kCopies[mode] : 0;
}

} // namespace

class TestPenCounts : public QObject {
    Q_OBJECT

private slots:
    void oneEventDrawsAndDrawsRandomAsTheRulesSay_data()
    {
        QTest::addColumn<int>("pentype");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("rainbow");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("shapes");
        QTest::addColumn<int>("draws");
        QTest::addColumn<int>("fillWrites");

        for (const PenRule& pen : kRules)
            for (int mode : {0, 1, 2, 3, 4, 5, 6, 7, -3})
                for (bool rainbow : {false, true}) {
                    // Mode 3 gives k = 3, so the zigzag expects 3 + 6 = 9 lines and 6 + 12 = 18
                    // values before the rainbow is added.
                    const int k = copiesPerBlock(mode);
                    const int blocks = stampBlocks(pen.pentype);
                    // The rainbow adds three values and one fill write per block, with the block
                    // count taken from stampBlocks.
                    const int rainbowDraws = rainbow ? 3 * blocks : 0;
                    QTest::addRow("%s, mode %d, rainbow %s", pen.name, mode, rainbow ? "on" : "off")
                        << pen.pentype << mode << rainbow << QString::fromLatin1(pen.shapeKind) << pen.shapes(k)
                        << pen.draws(k) + rainbowDraws << (rainbow ? blocks : 0);
                }
    }
    void oneEventDrawsAndDrawsRandomAsTheRulesSay()
    {
        QFETCH(int, pentype);
        QFETCH(int, mode);
        QFETCH(bool, rainbow);
        QFETCH(QString, kind);
        QFETCH(int, shapes);
        QFETCH(int, draws);
        QFETCH(int, fillWrites);

        // A constant 0.3 makes every draw the same while the source still counts each value taken.
        Rig<ConstantRandom> rig(0.3f);
        rig.state.pentype = static_cast<std::int16_t>(pentype);
        rig.state.magicmode = static_cast<std::int16_t>(mode);
        rig.state.rainbowon = rainbow ? 1 : 0;
        penstamp(rig.ctx, 1000, 700);

        const auto drawn = rig.surface.shapes();
        QCOMPARE(int(drawn.size()), shapes);
        for (const auto& call : drawn)
            QVERIFY2(QString::fromStdString(call).startsWith(kind + ' '), call.c_str());
        QCOMPARE(int(rig.random.taken()), draws);
        // Every recorded call that is not a shape counts as a fill write, so any other stray call
        // also fails here.
        QCOMPARE(int(rig.surface.calls.size() - drawn.size()), fillWrites);
        // Without copies the stamp is expected never to ask the surface for its size.
        if (copiesPerBlock(mode) == 0) {
            QCOMPARE(rig.surface.widthReads(), 0);
            QCOMPARE(rig.surface.heightReads(), 0);
        }
    }

    void penOutsideTheRangeDrawsNothing_data()
    {
        QTest::addColumn<int>("pentype");
        // Even with the rainbow on and mode 3 set, an unknown pen is expected to record nothing
        // and take no random value.
        QTest::newRow("0, before start-up") << 0;
        QTest::newRow("10") << 10;
        QTest::newRow("negative") << -1;
    }
    void penOutsideTheRangeDrawsNothing()
    {
        QFETCH(int, pentype);
        Rig<ConstantRandom> rig(0.3f);
        rig.state.pentype = static_cast<std::int16_t>(pentype);
        rig.state.rainbowon = 1;
        rig.state.magicmode = 3;
        penstamp(rig.ctx, 1000, 700);
        QVERIFY(rig.surface.calls.empty());
        QCOMPARE(int(rig.random.taken()), 0);
    }
};

QTEST_APPLESS_MAIN(TestPenCounts)
#include "tst_pencounts.moc"
