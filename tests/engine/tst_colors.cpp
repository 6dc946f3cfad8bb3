#include "Rig.h"

#include <QtTest>

#include <cmath>
#include <limits>

class TestColors : public QObject {
    Q_OBJECT

private slots:
    void levelRoundsHalfToEven_data()
    {
        QTest::addColumn<float>("r");
        QTest::addColumn<int>("level");
        QTest::newRow("zero") << 0.0f << 0;
        QTest::newRow("quarter: 62.5 goes down to even") << 0.25f << 62;
        QTest::newRow("half: exactly 125") << 0.5f << 125;
        QTest::newRow("three quarters: 187.5 goes up to even") << 0.75f << 188;
        QTest::newRow("largest float below 1") << std::nextafter(1.0f, 0.0f) << 250;
        QTest::newRow("just below a half step") << 0.0019f << 0;
        QTest::newRow("just above a half step") << 0.0021f << 1;
    }
    void levelRoundsHalfToEven()
    {
        QFETCH(float, r);
        QFETCH(int, level);
        QCOMPARE(int(levelFromRandom(r)), level);
    }

    void currentColorPacksRedInTheLowByte()
    {
        Module1 state;
        state.redval = 250;
        state.greenval = 1;
        state.blueval = 0x7f;
        QCOMPARE(currentcolor(state), Color(0x7f01fa));
    }

    void setLevelsWritesFillColorAfterThem()
    {
        Module1 state;
        RecordingSurface surface;
        setcolorlevels(state, surface, {250, 250, 0});
        QCOMPARE(int(state.redval), 250);
        QCOMPARE(int(state.greenval), 250);
        QCOMPARE(int(state.blueval), 0);
        QCOMPARE(toQt(surface.calls), QStringList{"FillColor rgb(250,250,0)"});
    }

    void rerollDoesNothingUnlessRainbowIsOne_data()
    {
        QTest::addColumn<int>("rainbowon");
        QTest::newRow("off") << 0;
        QTest::newRow("not one") << 2;
        QTest::newRow("negative") << -1;
    }
    void rerollDoesNothingUnlessRainbowIsOne()
    {
        QFETCH(int, rainbowon);
        Rig<ScriptedRandom> rig(std::vector<float>{});
        rig.state.rainbowon = static_cast<std::int16_t>(rainbowon);
        rerollcolor(rig.state, rig.surface, rig.random);
        QCOMPARE(rig.random.taken(), std::size_t(0));
        QVERIFY(rig.surface.calls.empty());
        QCOMPARE(currentcolor(rig.state), Color(0xfafafa));
    }

    void rerollDrawsRedGreenBlueInOrder()
    {
        Rig<ScriptedRandom> rig(std::vector<float>{0.25f, 0.5f, 0.75f});
        rig.state.rainbowon = 1;
        rerollcolor(rig.state, rig.surface, rig.random);
        QCOMPARE(int(rig.state.redval), 62);
        QCOMPARE(int(rig.state.greenval), 125);
        QCOMPARE(int(rig.state.blueval), 188);
        QCOMPARE(toQt(rig.surface.calls), QStringList{"FillColor rgb(62,125,188)"});
    }

    void fixedStartRandomRepeatsAcrossRuns()
    {
        FixedStartRandom first;
        FixedStartRandom second;
        for (int i = 0; i < 1000; ++i)
            QCOMPARE(first.next(), second.next());
    }

    // Each value is a whole number of 2^-24 steps below 1, so 250 r never
    // rounds to 251 and no value is 1.
    void fixedStartRandomStaysBelowOne()
    {
        FixedStartRandom random;
        float smallest = 1;
        float largest = 0;
        for (int i = 0; i < 200000; ++i) {
            const float v = random.next();
            QVERIFY(v >= 0.0f && v < 1.0f);
            const double steps = double(v) * 0x1p24;
            QCOMPARE(steps, std::floor(steps));
            smallest = std::min(smallest, v);
            largest = std::max(largest, v);
        }
        // A uniform source spreads over the whole range.
        QVERIFY(smallest < 0.001f);
        QVERIFY(largest > 0.999f);
    }
};

QTEST_APPLESS_MAIN(TestColors)
#include "tst_colors.moc"
