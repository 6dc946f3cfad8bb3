/*
 * Drives Form_MouseDown, Form_MouseMove and Form_MouseUp through a Rig and checks the stamps they
 * record and the pressed flag they keep. A press sets pressed and stamps at its position. A move
 * stamps only while pressed. A release clears pressed, even with a second press still outstanding.
 */
#include "Rig.h"
#include "stroke/PointerInput.h"

#include <QtTest>

class TestPointerInput : public QObject {
    Q_OBJECT

private slots:
    void pressStampsOnceAtThePressPosition()
    {
        Rig<ScriptedRandom> rig(std::vector<float>{});
        Form_MouseDown(rig.ctx, 150, 75);
        // pressed stays 1 until a release, and moves made in between stamp.
        QCOMPARE(int(rig.state.pressed), 1);
        QCOMPARE(toQt(rig.surface.calls), QStringList{"Circle 150 75 r10 rgb(250,250,250)"});
    }

    void everyMotionDuringAStrokeStampsAndNothingJoinsThem()
    {
        Rig<ScriptedRandom> rig(std::vector<float>{});
        Form_MouseDown(rig.ctx, 0, 0);
        Form_MouseMove(rig.ctx, 300, 0);
        Form_MouseMove(rig.ctx, 300, 300);
        // Each event gives a separate disc; no line is drawn between consecutive positions.
        QCOMPARE(toQt(rig.surface.calls), (QStringList{
            "Circle 0 0 r10 rgb(250,250,250)",
            "Circle 300 0 r10 rgb(250,250,250)",
            "Circle 300 300 r10 rgb(250,250,250)",
        }));
    }

    void motionWithoutAStrokeDrawsNothing()
    {
        Rig<ScriptedRandom> rig(std::vector<float>{});
        // This move comes before any press and the last one after the release, so neither of them
        // stamps.
        Form_MouseMove(rig.ctx, 10, 10);
        Form_MouseDown(rig.ctx, 20, 20);
        Form_MouseUp(rig.ctx);
        Form_MouseMove(rig.ctx, 30, 30);
        QCOMPARE(int(rig.state.pressed), 0);
        QCOMPARE(toQt(rig.surface.calls), QStringList{"Circle 20 20 r10 rgb(250,250,250)"});
    }

    // Two buttons: the second press stamps where it happens, and the first
    // release ends the stroke although the other button is still held.
    void secondPressStampsAndEitherReleaseEndsTheStroke()
    {
        Rig<ScriptedRandom> rig(std::vector<float>{});
        Form_MouseDown(rig.ctx, 10, 10);
        Form_MouseDown(rig.ctx, 40, 10);
        Form_MouseUp(rig.ctx);
        Form_MouseMove(rig.ctx, 80, 10);
        QCOMPARE(toQt(rig.surface.calls), (QStringList{
            "Circle 10 10 r10 rgb(250,250,250)",
            "Circle 40 10 r10 rgb(250,250,250)",
        }));
    }

    void positionsOutsideTheWindowAreStampedAsReported()
    {
        Rig<ScriptedRandom> rig(std::vector<float>{});
        Form_MouseDown(rig.ctx, 10, 10);
        Form_MouseMove(rig.ctx, -2000, 99999);
        // Coordinates outside the window are passed on unclamped, negative or far beyond the size.
        QCOMPARE(rig.surface.calls.back(), std::string("Circle -2000 99999 r10 rgb(250,250,250)"));
    }
};

QTEST_APPLESS_MAIN(TestPointerInput)
#include "tst_pointerinput.moc"
