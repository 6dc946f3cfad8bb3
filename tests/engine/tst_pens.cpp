/*
 * Pins the exact calls one penstamp makes for each pen, in order. The random sources are either
 * scripted value by value or held constant. Rig supplies the engine state, the recording surface
 * and the random source. A test sets pentype, magicmode and rainbowon on rig.state, stamps once,
 * and compares the recorded calls as text. Several scripted tests also check that every scripted
 * value was used, so a pen that takes values in another order or number fails.
 */
#include "PenFacts.h"
#include "Rig.h"
#include "stroke/Pens.h"

#include <QtTest>

#include <cmath>

// Exact call sequences of single pointer events. The surface is 6780 x 3990
// twips, so the mirror of x is 6780 - x and of y 3990 - y; the shifts add
// 3390 and 1995.
class TestPens : public QObject {
    Q_OBJECT

private slots:
    // The rows give the disc radius per pen: 10, 50, 100 and 200 twips, always centred on the
    // pointer.
    void roundPensStampOneDiscOfTheirRadius_data()
    {
        QTest::addColumn<int>("pentype");
        QTest::addColumn<QString>("call");
        QTest::newRow("thin") << 1 << "Circle 1000 700 r10 rgb(250,250,250)";
        QTest::newRow("normal") << 2 << "Circle 1000 700 r50 rgb(250,250,250)";
        QTest::newRow("big") << 3 << "Circle 1000 700 r100 rgb(250,250,250)";
        QTest::newRow("huge") << 4 << "Circle 1000 700 r200 rgb(250,250,250)";
    }
    void roundPensStampOneDiscOfTheirRadius()
    {
        QFETCH(int, pentype);
        QFETCH(QString, call);
        Rig<ScriptedRandom> rig(std::vector<float>{});
        rig.state.pentype = static_cast<std::int16_t>(pentype);
        penstamp(rig.ctx, 1000, 700);
        QCOMPARE(toQt(rig.surface.calls), QStringList{call});
    }

    void discMirroredBothWaysEndsWithTheDiagonal()
    {
        Rig<ScriptedRandom> rig(std::vector<float>{});
        rig.state.pentype = 2;
        rig.state.magicmode = 3;
        penstamp(rig.ctx, 1000, 500);
        // The primary disc comes first, then mirrory (3990 - 500 = 3490), then mirrorx (6780 -
        // 1000 = 5780), then both at once.
        QCOMPARE(toQt(rig.surface.calls), (QStringList{
            "Circle 1000 500 r50 rgb(250,250,250)",
            "Circle 1000 3490 r50 rgb(250,250,250)",
            "Circle 5780 500 r50 rgb(250,250,250)",
            "Circle 5780 3490 r50 rgb(250,250,250)",
        }));
    }

    void squareShiftedBothWaysStartsWithTheDiagonal()
    {
        Rig<ScriptedRandom> rig(std::vector<float>{});
        rig.state.pentype = 5;
        rig.state.magicmode = 6;
        penstamp(rig.ctx, 1000, 500);
        // The box corners lie 100 twips either side of the centre. The diagonal shift moves the
        // centre to (1000 + 3390, 500 + 1995) = (4390, 2495), which gives 4290 to 4490 across and
        // 2395 to 2595 down.
        QCOMPARE(toQt(rig.surface.calls), (QStringList{
            "Box 900 400 1100 600 rgb(250,250,250)",
            "Box 4290 2395 4490 2595 rgb(250,250,250)",
            "Box 900 2395 1100 2595 rgb(250,250,250)",
            "Box 4290 400 4490 600 rgb(250,250,250)",
        }));
    }

    // The copy keeps the star's segment order and directions: only the
    // centre moves.
    void starCopyIsTheSameFourSegmentsAroundTheMirroredCentre()
    {
        Rig<ScriptedRandom> rig(std::vector<float>{});
        rig.state.pentype = 6;
        rig.state.magicmode = 1;
        // Clearing after setcolorlevels leaves only the stamp's own calls to compare.
        setcolorlevels(rig.state, rig.surface, {0, 0, 250});
        rig.surface.calls.clear();
        penstamp(rig.ctx, 1000, 500);
        // The horizontal and vertical arms reach 80 twips from the centre and the diagonals 50;
        // the copy repeats them about (1000, 3490).
        QCOMPARE(toQt(rig.surface.calls), (QStringList{
            "Line 920 500 1080 500 rgb(0,0,250)",
            "Line 1000 420 1000 580 rgb(0,0,250)",
            "Line 950 450 1050 550 rgb(0,0,250)",
            "Line 1050 450 950 550 rgb(0,0,250)",
            "Line 920 3490 1080 3490 rgb(0,0,250)",
            "Line 1000 3410 1000 3570 rgb(0,0,250)",
            "Line 950 3440 1050 3540 rgb(0,0,250)",
            "Line 1050 3440 950 3540 rgb(0,0,250)",
        }));
    }

    // Each segment of a copy finds its centre afresh, so the size is read
    // once per segment and transform axis.
    void starReadsTheSizeForEverySegmentOfACopy()
    {
        Rig<ScriptedRandom> rig(std::vector<float>{});
        rig.state.pentype = 6;
        rig.state.magicmode = 3;
        penstamp(rig.ctx, 1000, 500);
        QCOMPARE(rig.surface.widthReads(), 8);   // mirrorx and mirrorxy, 4 segments each
        QCOMPARE(rig.surface.heightReads(), 8);  // mirrory and mirrorxy
    }

    // Block 1: colour, forward, forward copy. Block 2: colour, backward
    // (never copied), forward, forward copy. Copies run right and down too.
    void zigzagDrawsInTheFixedOrderWithTheBackwardSegmentUncopied()
    {
        // Forward ends sit at the start plus 200 times each value: 0.5 and 0.25 give (1100, 550).
        // The copy from (1000, 3490) with 0.125 and 0.375 ends at (1025, 3565). The backward
        // segment subtracts instead: 0.25 and 0.5 give (950, 400).
        Rig<ScriptedRandom> rig(std::vector<float>{
            0.25f, 0.5f, 0.75f,  // block 1 colour
            0.5f, 0.25f,         // forward
            0.125f, 0.375f,      // its mirror copy
            0.0f, 0.5f, 0.5f,    // block 2 colour
            0.25f, 0.5f,         // backward
            0.75f, 0.125f,       // forward
            0.5f, 0.5f,          // its mirror copy
        });
        rig.state.pentype = 8;
        rig.state.magicmode = 1;
        rig.state.rainbowon = 1;
        penstamp(rig.ctx, 1000, 500);
        QCOMPARE(toQt(rig.surface.calls), (QStringList{
            "FillColor rgb(62,125,188)",
            "Line 1000 500 1100 550 rgb(62,125,188)",
            "Line 1000 3490 1025 3565 rgb(62,125,188)",
            "FillColor rgb(0,125,125)",
            "Line 1000 500 950 400 rgb(0,125,125)",
            "Line 1000 500 1150 525 rgb(0,125,125)",
            "Line 1000 3490 1100 3590 rgb(0,125,125)",
        }));
        // No scripted value is left over, so the pen took exactly the sixteen values listed.
        QCOMPARE(rig.random.left(), std::size_t(0));
    }

    // x offset, y offset, radius for the primary bubble, then again for its
    // copy, block after block. A radius of 0 is passed on as it is.
    void bubblesDrawOffsetsAndRadiusInOrder()
    {
        // Offsets are 200 times a value minus 100, and the radius is 200 times a value. So 0.0,
        // 0.0, 0.125 give (900, 400) r25. The copy's 0.25, 0.75, 0.5 move the mirrored centre
        // (1000, 3490) to (950, 3540) r100.
        Rig<ScriptedRandom> rig(std::vector<float>{
            0.5f, 0.5f, 0.0f,        0.25f, 0.75f, 0.5f,
            0.0f, 0.0f, 0.125f,      0.875f, 0.125f, 0.25f,
            0.75f, 0.25f, 0.5f,      0.5f, 0.5f, 0.75f,
            0.375f, 0.625f, 0.875f,  0.0f, 0.25f, 0.0f,
            0.125f, 0.875f, 0.375f,  0.625f, 0.375f, 0.625f,
        });
        rig.state.pentype = 9;
        rig.state.magicmode = 1;
        penstamp(rig.ctx, 1000, 500);
        QCOMPARE(toQt(rig.surface.calls), (QStringList{
            "Circle 1000 500 r0 rgb(250,250,250)",   "Circle 950 3540 r100 rgb(250,250,250)",
            "Circle 900 400 r25 rgb(250,250,250)",   "Circle 1075 3415 r50 rgb(250,250,250)",
            "Circle 1050 450 r100 rgb(250,250,250)", "Circle 1000 3490 r150 rgb(250,250,250)",
            "Circle 975 525 r175 rgb(250,250,250)",  "Circle 900 3440 r0 rgb(250,250,250)",
            "Circle 925 575 r75 rgb(250,250,250)",   "Circle 1025 3465 r125 rgb(250,250,250)",
        }));
        QCOMPARE(rig.random.left(), std::size_t(0));
    }

    void sprayDrawsEightDotsXBeforeY()
    {
        // Dots follow the same offset rule, x value first: 0.25 and 0.75 give (950, 550), and the
        // radius stays 3 whatever is drawn.
        Rig<ScriptedRandom> rig(std::vector<float>{
            0.0f, 0.0f, 0.5f, 0.5f, 0.25f, 0.75f, 0.75f, 0.25f,
            0.125f, 0.875f, 0.875f, 0.125f, 0.375f, 0.625f, 0.625f, 0.375f,
        });
        rig.state.pentype = 7;
        penstamp(rig.ctx, 1000, 500);
        QCOMPARE(toQt(rig.surface.calls), (QStringList{
            "Circle 900 400 r3 rgb(250,250,250)",  "Circle 1000 500 r3 rgb(250,250,250)",
            "Circle 950 550 r3 rgb(250,250,250)",  "Circle 1050 450 r3 rgb(250,250,250)",
            "Circle 925 575 r3 rgb(250,250,250)",  "Circle 1075 425 r3 rgb(250,250,250)",
            "Circle 975 525 r3 rgb(250,250,250)",  "Circle 1025 475 r3 rgb(250,250,250)",
        }));
    }

    // A source that always gives 0.5 puts every random shape on its
    // reference point; one that always gives 0 puts it 100 twips left of and
    // above it. Reference points: the pointer, then each copy's centre.
    void randomShapesSitOnTheirReferencePoints_data()
    {
        QTest::addColumn<int>("pentype");
        QTest::addColumn<int>("mode");
        QTest::addColumn<float>("value");
        QTest::addColumn<QStringList>("block");

        // Pointer (1000, 700); mirrors (5780, 3290), shifts (4390, 2695).
        const QStringList refs[] = {
            {},
            {"1000 3290"},
            {"5780 700"},
            {"1000 3290", "5780 700", "5780 3290"},
            {"1000 2695"},
            {"4390 700"},
            {"4390 2695", "1000 2695", "4390 700"},
        };
        // Each entry is its refs counterpart moved 100 twips left and up, which is the offset a
        // constant 0 produces.
        const QStringList movedRefs[] = {
            {},
            {"900 3190"},
            {"5680 600"},
            {"900 3190", "5680 600", "5680 3190"},
            {"900 2595"},
            {"4290 600"},
            {"4290 2595", "900 2595", "4290 600"},
        };
        // Every mode from 0 to 6 gets four rows: spray and bubbles, each centred and offset. With
        // a constant 0 the bubble radius also falls to 0.
        for (int mode = 0; mode <= 6; ++mode) {
            // Builds one block: the primary circle, then a circle at each copy's reference point,
            // all with the same radius.
            const auto circles = [](QString first, const QStringList& copies, const QString& radius) {
                QStringList out{"Circle " + first + " r" + radius + " rgb(250,250,250)"};
                for (const QString& c : copies)
                    out << "Circle " + c + " r" + radius + " rgb(250,250,250)";
                return out;
            };
            QTest::addRow("spray, mode %d, centred", mode) << 7 << mode << 0.5f << circles("1000 700", refs[mode], "3");
            QTest::addRow("spray, mode %d, offset", mode) << 7 << mode << 0.0f << circles("900 600", movedRefs[mode], "3");
            QTest::addRow("bubbles, mode %d, centred", mode) << 9 << mode << 0.5f << circles("1000 700", refs[mode], "100");
            QTest::addRow("bubbles, mode %d, offset", mode) << 9 << mode << 0.0f << circles("900 600", movedRefs[mode], "0");
        }
    }
    void randomShapesSitOnTheirReferencePoints()
    {
        QFETCH(int, pentype);
        QFETCH(int, mode);
        QFETCH(float, value);
        QFETCH(QStringList, block);

        Rig<ConstantRandom> rig(value);
        rig.state.pentype = static_cast<std::int16_t>(pentype);
        rig.state.magicmode = static_cast<std::int16_t>(mode);
        penstamp(rig.ctx, 1000, 700);

        // Each block of the stamp repeats the same circles, so the expected list is the block
        // repeated stampBlocks times.
        const int blocks = stampBlocks(pentype);
        QStringList expected;
        for (int i = 0; i < blocks; ++i)
            expected << block;
        QCOMPARE(toQt(rig.surface.calls), expected);
    }

    void zigzagCopiesRunRightAndDownInMirrorModes()
    {
        // A constant 0.5 sends forward segments +100, +100 and the backward one -100, -100. Mode 3
        // has three copies, so block one draws 1 + 3 lines and block two 2 + 3, nine in all. Each
        // copy runs right and down from its mirrored start rather than being mirrored itself.
        Rig<ConstantRandom> rig(0.5f);
        rig.state.pentype = 8;
        rig.state.magicmode = 3;
        penstamp(rig.ctx, 1000, 700);
        QCOMPARE(toQt(rig.surface.calls), (QStringList{
            "Line 1000 700 1100 800 rgb(250,250,250)",
            "Line 1000 3290 1100 3390 rgb(250,250,250)",
            "Line 5780 700 5880 800 rgb(250,250,250)",
            "Line 5780 3290 5880 3390 rgb(250,250,250)",
            "Line 1000 700 900 600 rgb(250,250,250)",
            "Line 1000 700 1100 800 rgb(250,250,250)",
            "Line 1000 3290 1100 3390 rgb(250,250,250)",
            "Line 5780 700 5880 800 rgb(250,250,250)",
            "Line 5780 3290 5880 3390 rgb(250,250,250)",
        }));
    }

    // With the rainbow on, every block takes a colour of its own and its
    // primary shape and copies share it.
    void rainbowBlocksShareOneColourAndEachBlockRerolls_data()
    {
        QTest::addColumn<int>("pentype");
        QTest::addColumn<int>("blocks");
        for (const PenFacts& pen : kPenFacts)
            if (pen.pentype >= 5)  // the shaped pens (a disc block is one circle)
                QTest::newRow(pen.name) << pen.pentype << pen.blocks;
    }
    void rainbowBlocksShareOneColourAndEachBlockRerolls()
    {
        QFETCH(int, pentype);
        QFETCH(int, blocks);
        std::vector<float> script;
        // Stepping by 0.618034 modulo 1 keeps neighbouring values apart, so consecutive blocks
        // draw different colours.
        for (int i = 0; i < 200; ++i)
            script.push_back(static_cast<float>(std::fmod(0.1 + i * 0.618034, 1.0)));
        Rig<ScriptedRandom> rig(script);
        rig.state.pentype = static_cast<std::int16_t>(pentype);
        rig.state.magicmode = 3;
        rig.state.rainbowon = 1;
        penstamp(rig.ctx, 1000, 700);

        QStringList fills;
        for (const auto& line : rig.surface.calls) {
            const QString call = QString::fromStdString(line);
            // The colour is the last space-separated word of every call, whether it is FillColor
            // or a shape.
            const QString colour = call.section(' ', -1);
            if (call.startsWith("FillColor")) {
                QVERIFY2(fills.isEmpty() || fills.last() != colour, "a block kept the previous block's colour");
                fills << colour;
            } else {
                QVERIFY2(!fills.isEmpty(), "a shape was drawn before the first re-roll");
                QCOMPARE(colour, fills.last());
            }
        }
        QCOMPARE(int(fills.size()), blocks);
        // rfind at position 0 tests that the first call starts with FillColor, so the colour comes
        // before any shape.
        QCOMPARE(rig.surface.calls.front().rfind("FillColor", 0), std::size_t(0));
    }

    void theNextEventMirrorsAboutTheNewSize()
    {
        // The rig's own pen draws r10 discs here; only the width changes between the two events.
        Rig<ScriptedRandom> rig(std::vector<float>{});
        rig.state.magicmode = 2;
        penstamp(rig.ctx, 1000, 700);
        // The second event mirrors 1000 about the new width, 3015 - 1000 = 2015, while the first
        // used 6780 - 1000 = 5780.
        rig.surface.width = 3015;  // an odd number of pixels: the centre is a half twip
        penstamp(rig.ctx, 1000, 700);
        QCOMPARE(toQt(rig.surface.calls), (QStringList{
            "Circle 1000 700 r10 rgb(250,250,250)",
            "Circle 5780 700 r10 rgb(250,250,250)",
            "Circle 1000 700 r10 rgb(250,250,250)",
            "Circle 2015 700 r10 rgb(250,250,250)",
        }));
    }
};

QTEST_APPLESS_MAIN(TestPens)
#include "tst_pens.moc"
