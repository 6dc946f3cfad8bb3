// Every finger is a pointer of its own: the finger table against the
// recording surface, with the mouse's stroke running beside it.

#include "FingerScenarios.h"
#include "PenFacts.h"
#include "Rig.h"
#include "stroke/FingerStrokes.h"
#include "stroke/PointerInput.h"

#include <QtTest>

namespace {

// Runs steps of pointer events written as FingerScenarios.h describes
// them; the numbers are twips here. A finger's point without a position
// ("r1") is as good as one with.
void run(const QString& steps, FingerStrokes& fingers, StampContext& ctx)
{
    for (const QString& event : steps.split(u';', Qt::SkipEmptyParts))
        for (const QString& point : event.split(u',', Qt::SkipEmptyParts)) {
            const QStringList w = point.split(u' ', Qt::SkipEmptyParts);
            const QChar kind = w[0][0];
            const int id = w[0].mid(1).toInt();
            const float x = w.size() > 2 ? w[1].toFloat() : 0, y = w.size() > 2 ? w[2].toFloat() : 0;
            if (w[0] == QLatin1String("cancel"))
                fingers.cancel();
            else if (w[0] == QLatin1String("D"))
                Form_MouseDown(ctx, x, y);
            else if (w[0] == QLatin1String("M"))
                Form_MouseMove(ctx, x, y);
            else if (w[0] == QLatin1String("U"))
                Form_MouseUp(ctx);
            else if (kind == u'p')
                fingers.press(ctx, id, x, y);
            else if (kind == u'm')
                fingers.move(ctx, id, x, y);
            else if (kind == u'r')
                fingers.release(id);
            else
                qFatal("unknown step %s", qPrintable(point));
        }
}

// The white thin pen's disc at each "x y" given.
QStringList discsAt(const QStringList& positions)
{
    QStringList out;
    for (const QString& p : positions)
        out << QStringLiteral("Circle %1 r10 rgb(250,250,250)").arg(p);
    return out;
}

} // namespace

class TestFingerStrokes : public QObject {
    Q_OBJECT

private slots:
    void everyFingerDrawsItsOwnStroke_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("stamps");
        QTest::addColumn<QList<int>>("stillDown");  // fingers whose stroke goes on
        QTest::addColumn<int>("pressed");           // the mouse's stroke

        // The scenarios the touch screen's test runs too.
        for (const FingerScenario& s : fingerScenarios())
            QTest::newRow(s.name) << QString::fromUtf8(s.steps) << discsAt(s.stamps) << s.stillDown << s.pressed;

        // What a touch screen cannot report through Qt, the engine must
        // still take calmly.
        QTest::newRow("a lifted finger's motion draws nothing")
            << "p1 10 10, p2 90 10; r1; m1 20 10, m2 80 10; r2; m2 70 10"
            << discsAt({"10 10", "90 10", "80 10"}) << QList<int>{} << 0;
        QTest::newRow("after a cancel no finger's motion draws")
            << "p1 10 10, p2 20 20, p3 30 30; m2 25 25; cancel; m1 11 11, m2 22 22, m3 33 33"
            << discsAt({"10 10", "20 20", "30 30", "25 25"}) << QList<int>{} << 0;
        QTest::newRow("motion of a finger that never came down draws nothing")
            << "m5 10 10; p6 20 20; m5 30 30; r5; m6 40 40"
            << discsAt({"20 20", "40 40"}) << QList<int>{6} << 0;
        QTest::newRow("a finger reported down again stamps again and keeps its stroke")
            << "p1 10 10; p1 20 20; m1 30 30"
            << discsAt({"10 10", "20 20", "30 30"}) << QList<int>{1} << 0;
        QTest::newRow("positions past the client area are stamped as reported")
            << "p1 -300 99999; m1 -2000 -5" << discsAt({"-300 99999", "-2000 -5"}) << QList<int>{1} << 0;
        QTest::newRow("ten fingers held, some moving")
            << "p0 0 0, p1 100 0, p2 200 0, p3 300 0, p4 400 0, p5 500 0, p6 600 0, p7 700 0, p8 800 0, p9 900 0;"
               "m9 900 9; m0 0 9; m5 500 9"
            << discsAt({"0 0", "100 0", "200 0", "300 0", "400 0", "500 0", "600 0", "700 0", "800 0", "900 0",
                        "900 9", "0 9", "500 9"})
            << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9} << 0;
    }
    void everyFingerDrawsItsOwnStroke()
    {
        QFETCH(QString, script);
        QFETCH(QStringList, stamps);
        QFETCH(QList<int>, stillDown);
        QFETCH(int, pressed);

        Rig<ScriptedRandom> rig(std::vector<float>{});
        FingerStrokes fingers;
        run(script, fingers, rig.ctx);

        QCOMPARE(toQt(rig.surface.calls), stamps);
        QCOMPARE(int(rig.state.pressed), pressed);
        QCOMPARE(int(fingers.count()), int(stillDown.size()));
        for (int finger : stillDown)
            QVERIFY2(fingers.holds(finger), qPrintable(QStringLiteral("finger %1").arg(finger)));
    }

    // A finger's stamp is the mouse's stamp, and both are the pen's stamp as
    // written out here: at 1000,700 twips with the rainbow on and every
    // random value 0.5, so each block's colour is 125,125,125 and the
    // random shapes sit on the pointer.
    void aFingerStampsExactlyAsTheMouseDoes_data()
    {
        QTest::addColumn<int>("pen");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<int>("draws");  // random values taken

        const QString grey = QStringLiteral("rgb(125,125,125)");
        const auto blocks = [&](int count, const QStringList& block) {
            QStringList out;
            for (int i = 0; i < count; ++i) {
                out << "FillColor " + grey;
                for (const QString& shape : block)
                    out << shape + " " + grey;
            }
            return out;
        };
        QTest::newRow("thin disc") << 1 << blocks(1, {"Circle 1000 700 r10"}) << 3;
        QTest::newRow("normal disc") << 2 << blocks(1, {"Circle 1000 700 r50"}) << 3;
        QTest::newRow("big disc") << 3 << blocks(1, {"Circle 1000 700 r100"}) << 3;
        QTest::newRow("huge disc") << 4 << blocks(1, {"Circle 1000 700 r200"}) << 3;
        QTest::newRow("square") << 5 << blocks(1, {"Box 900 600 1100 800"}) << 3;
        QTest::newRow("star") << 6
                              << blocks(1, {"Line 920 700 1080 700", "Line 1000 620 1000 780",
                                            "Line 950 650 1050 750", "Line 1050 650 950 750"})
                              << 3;
        // Eight dots, each a colour and two values for its place.
        QTest::newRow("spray") << 7 << blocks(8, {"Circle 1000 700 r3"}) << 8 * (3 + 2);
        // One segment to the lower right, then one to the upper left and
        // one to the lower right, each two values.
        QTest::newRow("zigzag") << 8
                                << QStringList{"FillColor " + grey, "Line 1000 700 1100 800 " + grey,
                                               "FillColor " + grey, "Line 1000 700 900 600 " + grey,
                                               "Line 1000 700 1100 800 " + grey}
                                << 2 * 3 + 2 + 4;
        // Five bubbles, each a colour, two values for its place and one
        // for its size.
        QTest::newRow("bubbles") << 9 << blocks(5, {"Circle 1000 700 r100"}) << 5 * (3 + 3);
    }
    void aFingerStampsExactlyAsTheMouseDoes()
    {
        QFETCH(int, pen);
        QFETCH(QStringList, calls);
        QFETCH(int, draws);
        QCOMPARE(int(calls.count(QStringLiteral("FillColor rgb(125,125,125)"))), stampBlocks(pen));
        for (const QString& script : {QStringLiteral("p3 1000 700"), QStringLiteral("D 1000 700")}) {
            Rig<ConstantRandom> rig(0.5f);
            rig.state.pentype = std::int16_t(pen);
            rig.state.rainbowon = 1;
            FingerStrokes fingers;
            run(script, fingers, rig.ctx);
            QCOMPARE(toQt(rig.surface.calls), calls);
            QCOMPARE(int(rig.random.taken()), draws);
        }
    }

    // A finger's motion stamps as the mouse's does, magic copies included:
    // mirrored both ways on the 6780 x 3990 twip surface, the diagonal copy
    // last.
    void aFingerMovingStampsItsCopiesAsTheMouseDoes_data()
    {
        QTest::addColumn<QString>("script");
        QTest::newRow("finger") << "p3 1000 700; m3 1200 2000; r3 1200 2000";
        QTest::newRow("mouse") << "D 1000 700; M 1200 2000; U";
    }
    void aFingerMovingStampsItsCopiesAsTheMouseDoes()
    {
        QFETCH(QString, script);
        Rig<ScriptedRandom> rig(std::vector<float>{});
        rig.state.pentype = 2;
        rig.state.magicmode = 3;
        FingerStrokes fingers;
        run(script, fingers, rig.ctx);
        QCOMPARE(toQt(rig.surface.calls), (QStringList{
            "Circle 1000 700 r50 rgb(250,250,250)",
            "Circle 1000 3290 r50 rgb(250,250,250)",
            "Circle 5780 700 r50 rgb(250,250,250)",
            "Circle 5780 3290 r50 rgb(250,250,250)",
            "Circle 1200 2000 r50 rgb(250,250,250)",
            "Circle 1200 1990 r50 rgb(250,250,250)",
            "Circle 5580 2000 r50 rgb(250,250,250)",
            "Circle 5580 1990 r50 rgb(250,250,250)",
        }));
    }
};

QTEST_APPLESS_MAIN(TestFingerStrokes)
#include "tst_fingerstrokes.moc"
