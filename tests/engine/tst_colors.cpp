/*
 * Checks how the engine turns random values into colour levels and the fill colour: rounding to
 * levels, packing levels into a Color, writing the levels before FillColor, and rerolling only
 * while rainbowon is 1. The same executable also serves as its own child process. main looks for
 * the print argument before any QCoreApplication exists, prints FixedStartRandom's values and
 * exits. The repeat test starts it twice through QProcess and compares the two printed lists. The
 * other tests drive a ScriptedRandom inside a Rig, whose taken() counts the values consumed.
 */
#include "ChildProcesses.h"
#include "Rig.h"

#include <QProcess>
#include <QtTest>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace {

// Run as `tst_colors --print-fixed-start-random`, the test prints this many
// values of a fresh FixedStartRandom, each as its count of 2^-24 steps.
constexpr int ValuesPerRun = 1000;
const char PrintRandomArgument[] = "--print-fixed-start-random";

int printFixedStartRandom()
{
    FixedStartRandom random;
    for (int i = 0; i < ValuesPerRun; ++i)
        std::printf("%.0f\n", double(random.next()) * 0x1p24);
    return 0;
}

QStringList valuesOfAnotherRun()
{
    QProcess run;
    run.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(PrintRandomArgument)});
    // A timeout after 60 s, a crash or a nonzero exit each returns a one-item list holding the
    // error, which then fails the size and equality checks.
    if (!run.waitForFinished(60000) || run.exitStatus() != QProcess::NormalExit || run.exitCode() != 0)
        return {QStringLiteral("the run failed: ") + run.errorString()};
    // SkipEmptyParts drops the empty piece after the final newline, so a complete run yields
    // exactly ValuesPerRun strings.
    return QString::fromLatin1(run.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

} // namespace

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
        // 250 times the largest float below 1 is just under 250, so it rounds to 250 and no random
        // value can reach a level above 250.
        QTest::newRow("largest float below 1") << std::nextafter(1.0f, 0.0f) << 250;
        // 0.0019 and 0.0021 give 0.475 and 0.525, on either side of the 0.5 that would round to
        // the even 0, so these rows pin down the factor of 250.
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
        // Red fills the low byte, green the next and blue the third: 250 is 0xfa and 1 is 0x01,
        // with 0x7f on top, giving 0x7f01fa.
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
        // Only the value 1 counts as on; 2 and -1 must leave the levels, the surface and the
        // random source untouched just as 0 does.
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
        // 0xfafafa is the Rig's start-up white, with 250 in each byte, left as it was.
        QCOMPARE(currentcolor(rig.state), Color(0xfafafa));
    }

    void rerollDrawsRedGreenBlueInOrder()
    {
        Rig<ScriptedRandom> rig(std::vector<float>{0.25f, 0.5f, 0.75f});
        rig.state.rainbowon = 1;
        rerollcolor(rig.state, rig.surface, rig.random);
        // The scripted values are taken for red, green and blue in that order: 0.25, 0.5 and 0.75
        // give 62, 125 and 188, and then one FillColor carries all three.
        QCOMPARE(int(rig.state.redval), 62);
        QCOMPARE(int(rig.state.greenval), 125);
        QCOMPARE(int(rig.state.blueval), 188);
        QCOMPARE(toQt(rig.surface.calls), QStringList{"FillColor rgb(62,125,188)"});
    }

    // Two runs of the program are two processes: each prints the values its
    // own FixedStartRandom gives, and the lists must be equal, beginning
    // with std::mt19937's first outputs for its default seed (3499211612,
    // 581869302, 3890346734), top 24 bits over 2^24.
    void fixedStartRandomRepeatsAcrossRuns()
    {
        MOFU_NEEDS_CHILD_PROCESSES();
        const QStringList first = valuesOfAnotherRun();
        const QStringList second = valuesOfAnotherRun();
        QCOMPARE(first.size(), ValuesPerRun);
        QCOMPARE(second, first);
        QCOMPARE(first.mid(0, 3), (QStringList{"13668795", "2272926", "15196666"}));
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

int main(int argc, char** argv)
{
    // The print mode is handled before QCoreApplication and qExec, so the child run writes only
    // the values and no test output.
    if (argc == 2 && std::strcmp(argv[1], PrintRandomArgument) == 0)
        return printFixedStartRandom();
    QCoreApplication app(argc, argv);  // applicationFilePath, for the second run
    TestColors test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_colors.moc"
