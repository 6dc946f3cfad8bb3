// The Qt surface on a real display: exact colours, tiny shapes that stay
// visible, mirror images, a picture that survives hiding, covering and
// resizing, repaints limited to what changed, and pointer positions in twips.
// The same suite runs at one and at two device pixels to the logical pixel
// (QT_SCALE_FACTOR), where the picture is kept in device pixels: shapes come
// out crisp at the screen's resolution, not drawn small and scaled up.

#include "ChildProcesses.h"
#include "MagicMirror.h"
#include "SurfaceFixture.h"

#include "state/Module1.h"
#include "state/RandomSource.h"
#include "stroke/PointerInput.h"

#include <QAbstractEventDispatcher>
#include <QProcess>

#include <functional>

namespace {

// Aligned 2 x 2 blocks of device pixels that are not one colour: a picture
// drawn at logical resolution and scaled up by two has none.
int mixedBlocks(const QImage& image)
{
    int n = 0;
    for (int j = 0; j + 1 < image.height(); j += 2)
        for (int i = 0; i + 1 < image.width(); i += 2) {
            const QRgb p = image.pixel(i, j);
            n += image.pixel(i + 1, j) != p || image.pixel(i, j + 1) != p || image.pixel(i + 1, j + 1) != p;
        }
    return n;
}

// The run's ratio's share of a table row: rows give both.
template <typename T>
const T& atRunRatio(const T& atOne, const T& atTwo)
{
    return runRatio() == 2 ? atTwo : atOne;
}

// Where xdotool must put the pointer for a logical position on the screen:
// the X server counts device pixels.
QStringList nativeAt(QPoint logicalGlobal)
{
    return {QString::number(logicalGlobal.x() * runRatio()), QString::number(logicalGlobal.y() * runRatio())};
}

} // namespace

class TestSurfaceWidget : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { QVERIFY(QApplication::topLevelWidgets().isEmpty()); }

    // At 96 DPI (every run of this suite) a logical pixel is 15 twips, at
    // any device pixel ratio, and the start size of 6780 x 3990 twips is
    // 452 x 266 pixels.
    void startSizeAndScaleAreInTwips()
    {
        ShownSurface s(QSize(201, 77));
        QCOMPARE(s.widget.twipsPerPixel(), 15.0);
        QCOMPARE(s.widget.sizeHint(), QSize(452, 266));
        QCOMPARE(s.widget.ScaleWidth(), 3015.f);
        QCOMPARE(s.widget.ScaleHeight(), 1155.f);
        s.widget.resize(120, 90); // read afresh at every call
        QCOMPARE(s.widget.ScaleWidth(), 1800.f);
        QCOMPARE(s.widget.ScaleHeight(), 1350.f);
    }

    void pictureIsInDevicePixels()
    {
        ShownSurface s(QSize(61, 40));
        QCOMPARE(s.widget.picture().size(), atRunRatio(QSize(61, 40), QSize(122, 80)));
        QCOMPARE(s.widget.ScaleWidth(), 915.f); // twips stay logical
    }

    void shapesAreExactlyTheirColour_data()
    {
        QTest::addColumn<QString>("shape");
        QTest::addColumn<Color>("fill");
        QTest::addColumn<Color>("given"); // the call's own colour argument
        QTest::addColumn<QRgb>("shown");

        QTest::newRow("disc in the fill colour, red 250") << "disc" << Red << Red << ShownRed;
        QTest::newRow("disc ignores its outline colour") << "disc" << Green << Red << ShownGreen;
        QTest::newRow("box in the fill colour, not its outline") << "box" << Green << Red << ShownGreen;
        QTest::newRow("line in its own colour, not the fill") << "line" << Red << Blue << ShownBlue;
        QTest::newRow("byte order: red low, blue high")
            << "disc" << Color(0x00327d10) << Color(0x00327d10) << QRgb(0xff107d32);
    }
    void shapesAreExactlyTheirColour()
    {
        QFETCH(QString, shape);
        QFETCH(Color, fill);
        QFETCH(Color, given);
        QFETCH(QRgb, shown);

        ShownSurface s(QSize(60, 40));
        s.widget.FillColor(fill);
        const float cx = s.centreOf(30), cy = s.centreOf(20);
        if (shape == "disc")
            s.widget.Circle(cx, cy, 100, given);
        else if (shape == "box")
            s.widget.LineBox(cx - 100, cy - 100, cx + 100, cy + 100, given);
        else
            s.widget.Line(cx - 200, cy - 130, cx + 200, cy + 130, given);

        const QImage picture = s.widget.picture();
        QVERIFY(pixelsOf(picture, shown).count(device(30, 20)));
        QVERIFY(pixelsOf(picture, shown).size() >= 9);
        QCOMPARE(strayPixels(picture, shown), 0);

        // And the window shows exactly that, no scaling, no blending.
        QTRY_COMPARE(s.onScreen(), picture);
    }

    // A pointer position is the centre of a logical pixel: one device pixel
    // at a ratio of 1, the corner of four at 2, and the thin pen and the
    // spray's dots fill exactly that logical pixel.
    void tinyCirclesStayVisible_data()
    {
        QTest::addColumn<float>("radius");
        QTest::addColumn<bool>("onCorner");
        QTest::addColumn<PixelSet>("atOne");
        QTest::addColumn<PixelSet>("atTwo");

        const PixelSet onePixel{{20, 10}};
        const PixelSet itsFour{{40, 20}, {41, 20}, {40, 21}, {41, 21}};
        QTest::newRow("spray dot, 3 twips, on a pointer position") << 3.f << false << onePixel << itsFour;
        QTest::newRow("thin pen, 10 twips, on a pointer position") << 10.f << false << onePixel << itsFour;
        QTest::newRow("bubble of radius 0 on a pointer position") << 0.f << false << onePixel << itsFour;
        QTest::newRow("radius 0 on a pixel corner: the four around it")
            << 0.f << true << PixelSet{{19, 9}, {20, 9}, {19, 10}, {20, 10}}
            << PixelSet{{39, 19}, {40, 19}, {39, 20}, {40, 20}};
    }
    void tinyCirclesStayVisible()
    {
        QFETCH(float, radius);
        QFETCH(bool, onCorner);
        QFETCH(PixelSet, atOne);
        QFETCH(PixelSet, atTwo);

        ShownSurface s(QSize(40, 30));
        s.widget.FillColor(Red);
        const float x = onCorner ? s.cornerOf(20) : s.centreOf(20);
        const float y = onCorner ? s.cornerOf(10) : s.centreOf(10);
        s.widget.Circle(x, y, radius, Red);

        QCOMPARE(pixelsOf(s.widget.picture(), ShownRed), atRunRatio(atOne, atTwo));
    }

    // At two device pixels to the logical one a disc's edge falls between
    // the device pixels of a logical pixel: drawn in device pixels, not
    // scaled up, and shown one to one.
    void discEdgesAreFinerThanALogicalPixel()
    {
        if (runRatio() == 1)
            QSKIP("at one device pixel to the logical pixel nothing is finer than a logical pixel");
        ShownSurface s(QSize(60, 40));
        s.widget.FillColor(Red);
        s.widget.Circle(s.centreOf(30), s.centreOf(20), 100, Red);
        const QImage picture = s.widget.picture();
        QVERIFY(mixedBlocks(picture) > 0);
        QCOMPARE(strayPixels(picture, ShownRed), 0);
        QTRY_COMPARE(s.onScreen(), picture);
    }

    // The magic modes' mirror of a pointer position, drawn through the
    // widget, covers the mirrored pixels: the picture is symmetric.
    void mirrorCopiesAreMirrorImages_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("odd width and height") << QSize(101, 61);
        QTest::newRow("even width and height") << QSize(100, 60);
        QTest::newRow("small and odd: an even device size at a ratio of 2") << QSize(51, 31);
    }
    void mirrorCopiesAreMirrorImages()
    {
        QFETCH(QSize, size);
        ShownSurface s(size);
        s.widget.FillColor(Red);
        const float W = s.widget.ScaleWidth(), H = s.widget.ScaleHeight();
        // Each pen's shape is symmetric about its centre, so only the centre
        // is mirrored, as the magic modes do it.
        const auto disc = [&](float x, float y) { s.widget.Circle(x, y, 50, Red); };
        const auto square = [&](float x, float y) { s.widget.LineBox(x - 100, y - 100, x + 100, y + 100, Red); };
        const auto star = [&](float x, float y) {
            s.widget.Line(x - 80, y, x + 80, y, Red);
            s.widget.Line(x, y - 80, x, y + 80, Red);
            s.widget.Line(x - 50, y - 50, x + 50, y + 50, Red);
            s.widget.Line(x + 50, y - 50, x - 50, y + 50, Red);
        };
        const struct {
            std::function<void(float, float)> pen;
            float x, y;
        } stamps[] = {{disc, s.centreOf(7), s.centreOf(9)}, {star, s.centreOf(25), s.cornerOf(14)},
                      {square, s.cornerOf(33), s.centreOf(6)}, {star, s.cornerOf(12), s.cornerOf(24)},
                      {star, s.cornerOf(20), s.centreOf(3)}};
        for (const auto& stamp : stamps)
            for (float x : {stamp.x, mirroredTwips(W, stamp.x)})
                for (float y : {stamp.y, mirroredTwips(H, stamp.y)})
                    stamp.pen(x, y);
        const QImage picture = s.widget.picture();
        QCOMPARE(picture.mirrored(true, false), picture);
        QCOMPARE(picture.mirrored(false, true), picture);
        QVERIFY(pixelsOf(picture, ShownRed).size() > 100);
    }

    void pictureSurvivesHideShowAndCovering()
    {
        ShownSurface s(QSize(80, 50));
        s.widget.FillColor(Red);
        s.widget.Circle(s.centreOf(40), s.centreOf(25), 150, Red);
        const QImage drawn = s.widget.picture();
        QTRY_COMPARE(s.onScreen(), drawn);

        s.widget.hide();
        s.widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&s.widget));
        QTRY_COMPARE(s.onScreen(), drawn);
        QCOMPARE(s.widget.picture(), drawn);
    }

    void pictureSurvivesCovering()
    {
        if (!onX11())
            QSKIP("only on X11 can a client read back what a window over it covered");
        ShownSurface s(QSize(80, 50));
        s.widget.FillColor(Red);
        s.widget.Circle(s.centreOf(40), s.centreOf(25), 150, Red);
        const QImage drawn = s.widget.picture();
        QTRY_COMPARE(s.onScreen(), drawn);
        {
            QWidget cover;
            cover.setPalette(QPalette(Qt::white));
            cover.setAutoFillBackground(true);
            cover.setGeometry(s.widget.geometry());
            cover.show();
            QVERIFY(QTest::qWaitForWindowExposed(&cover));
            QTRY_VERIFY(pixelsOf(s.onScreen(), ShownRed).empty());
        }
        QTRY_COMPARE(s.onScreen(), drawn);
        QCOMPARE(s.widget.picture(), drawn);
    }

    // A shrink hides part of the picture and clips new drawing; growing
    // again brings the hidden part back, and area never shown is black.
    void resizeKeepsThePictureInPlace()
    {
        ShownSurface s(QSize(120, 80));
        s.widget.FillColor(Red);
        s.widget.Circle(s.centreOf(100), s.centreOf(60), 100, Red);
        const PixelSet disc = pixelsOf(s.widget.picture(), ShownRed);
        QVERIFY(!disc.empty());

        const int r = runRatio();
        s.widget.resize(60, 40);
        QCOMPARE(s.widget.picture().size(), QSize(60, 40) * r);
        QVERIFY(pixelsOf(s.widget.picture(), ShownRed).empty());
        s.widget.FillColor(Blue);
        s.widget.LineBox(-1000, -1000, 10000, 10000, Blue); // covers the whole client area and beyond

        s.widget.resize(160, 100);
        const QImage grown = s.widget.picture();
        QCOMPARE(grown.size(), QSize(160, 100) * r);
        QCOMPARE(pixelsOf(grown, ShownRed), disc);
        QCOMPARE(boundsOf(pixelsOf(grown, ShownBlue)), QRect(0, 0, 60 * r, 40 * r));
        QCOMPARE(int(pixelsOf(grown, ShownBlue).size()), 60 * 40 * r * r);
        QCOMPARE(int(pixelsOf(grown, Black).size()), (160 * 100 - 60 * 40) * r * r - int(disc.size()));
        QTRY_COMPARE(s.onScreen(), grown);
    }

    // A disc of 50 twips (3 1/3 pixels) around the centre of pixel (30, 20)
    // covers logical pixels 27 to 33 across and 17 to 23 down, at either
    // ratio; the frame repaints them and a pixel around.
    void repaintCoversOnlyTheShape()
    {
        ShownSurface s(QSize(200, 150));
        s.widget.FillColor(Red);
        s.widget.Circle(s.centreOf(30), s.centreOf(20), 50, Red);
        QTRY_VERIFY(!s.presented.isEmpty());
        QCOMPARE(boundsOf(pixelsOf(s.widget.picture(), ShownRed)),
                 atRunRatio(QRect(27, 17, 7, 7), QRect(54, 34, 14, 14)));
        QCOMPARE(s.presented.size(), 1);
        QCOMPARE(s.presented.first().boundingRect(), QRect(26, 16, 9, 9));
    }

    // A shape and its far mirror copy repaint two small rectangles, never the
    // box spanning both.
    void farCopiesRepaintSeparately()
    {
        ShownSurface s(QSize(200, 150));
        s.presented.clear();
        s.widget.FillColor(Red);
        s.widget.Circle(s.centreOf(10), s.centreOf(10), 50, Red);
        s.widget.Circle(s.centreOf(189), s.centreOf(139), 50, Red);
        QTRY_VERIFY(!s.presented.isEmpty());
        QRegion all;
        for (const QRegion& r : s.presented)
            all += r;
        QVERIFY(!all.contains(QPoint(100, 75)));
        QVERIFY(all.contains(QPoint(10, 10)) && all.contains(QPoint(189, 139)));
        qint64 area = 0;
        for (const QRect& r : all)
            area += qint64(r.width()) * r.height();
        QVERIFY2(area < 2 * 12 * 12, qPrintable(QString::number(area)));
    }

    // Many shapes drawn before the window has a chance to paint (a fast drag
    // while painting lags) reach the screen together, in one or two paints
    // of a few rectangles, and exactly as the picture holds them.
    void aBurstOfShapesIsShownTogether()
    {
        ShownSurface s(QSize(240, 160));
        s.widget.FillColor(Red);
        for (int n = 0; n < 400; ++n) {
            const int px = (n * 37) % 240;
            const int py = (n * 23) % 160;
            s.widget.Circle(s.centreOf(px), s.centreOf(py), float(5 * (n % 7)), Red);
        }
        const QImage picture = s.widget.picture();
        QVERIFY(pixelsOf(picture, ShownRed).size() > 400);
        QTRY_COMPARE(s.onScreen(), picture);
        QVERIFY2(s.presented.size() <= 2, qPrintable(QString::number(s.presented.size())));
        for (const QRegion& r : s.presented)
            QVERIFY2(r.rectCount() <= 2 * DirtyRects::MaxRects, qPrintable(QString::number(r.rectCount())));
    }

    // On Wayland the surface takes turns with a few buffers and writes into
    // each only what changed since that buffer was last shown: every frame
    // must still hand over the whole picture, the shapes of the frames shown
    // through the other buffers included, and past a resize too.
    void waylandFramesEachHoldTheWholePicture()
    {
        if (!onWayland())
            QSKIP("the surface's own buffers are for Wayland");
        ShownSurface s(QSize(200, 120));
        QTRY_COMPARE(s.onScreen(), s.widget.picture());
        const Color colours[] = {Red, Green, Blue};
        for (int n = 0; n < 24; ++n) {
            if (n == 12) {
                s.widget.resize(230, 140);
                QTRY_COMPARE(s.onScreen(), s.widget.picture());
            }
            const int commits = s.widget.waylandPresenter()->commits();
            s.widget.FillColor(colours[n % 3]);
            s.widget.Circle(s.centreOf(10 + n * 8), s.centreOf(10 + (n * 29) % 100), 60, colours[n % 3]);
            QTRY_VERIFY(s.widget.waylandPresenter()->commits() > commits);
            QCOMPARE(s.widget.waylandPresenter()->commits(), commits + 1);
            QCOMPARE(s.onScreen(), s.widget.picture());
        }
        // Every shape, the first ones included, in the last frame handed over.
        const QImage shown = s.onScreen();
        const QRgb shownColours[] = {ShownRed, ShownGreen, ShownBlue};
        for (int n = 0; n < 24; ++n) {
            const auto [x, y] = device(10 + n * 8, 10 + (n * 29) % 100);
            QCOMPARE(shown.pixel(x, y), shownColours[n % 3]);
        }
    }

    // What the pending pointer events drew is shown when the event loop has
    // handed them all over and is about to sleep: one motion is on the
    // screen before the program waits for the next, and motions that queued
    // up together go out in one write. On X11 the surface writes to the
    // server itself, so the pixels are there at that very moment; where Qt
    // paints, the present asks for a paint that the loop runs before it
    // sleeps once more.
    void queuedMotionsAreShownBeforeTheLoopSleeps_data()
    {
        QTest::addColumn<int>("motions");
        QTest::newRow("one motion") << 1;
        QTest::newRow("a burst queued together") << 200;
    }
    void queuedMotionsAreShownBeforeTheLoopSleeps()
    {
        QFETCH(int, motions);
        ShownSurface s(QSize(240, 160));
        // The frames' clock stands still from here, far past the frame the
        // first paints showed, so that Qt's painting too may show a frame at
        // once (it waits a display frame after the last).
        s.widget.frames().setClock([] { return std::int64_t(1) << 60; });
        s.widget.FillColor(Red);
        int handled = 0;
        QObject::connect(&s.widget, &SurfaceWidget::mouseMoved, &s,
                         [&](float x, float y) { ++handled, s.widget.Circle(x, y, 45, Red); });

        struct Sleep {
            int handled, presents;
            bool shown;
        };
        QList<Sleep> sleeps;  // from the first sleep after every motion was handled
        QEventLoop loop;
        connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &loop, [&] {
            if (handled < motions)
                return;
            sleeps << Sleep{handled, int(s.presented.size()), s.onScreen() == s.widget.picture()};
            if (sleeps.last().shown || sleeps.size() == 3)
                loop.quit();
        });
        QTimer::singleShot(5000, &loop, &QEventLoop::quit);  // only if nothing comes at all
        for (int n = 0; n < motions; ++n) {
            const QPointF at(10 + (n * 37) % 220, 10 + (n * 23) % 140);
            QCoreApplication::postEvent(&s.widget, new QMouseEvent(QEvent::MouseMove, at, s.widget.mapToGlobal(at),
                                                                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier));
        }
        loop.exec();

        QVERIFY(!sleeps.isEmpty());
        QCOMPARE(sleeps.first().handled, motions);
        QCOMPARE(sleeps.first().presents, 1);  // every motion's shapes in one write
        const int sleepsUntilShown = s.showsItsOwnFrames() ? 1 : 2;
        QCOMPARE(int(sleeps.size()), sleepsUntilShown);
        QVERIFY(sleeps.last().shown);
        QCOMPARE(sleeps.last().presents, 1);
        QVERIFY(pixelsOf(s.widget.picture(), ShownRed).size() >= std::size_t(std::min(motions, 40)) * 9);
    }

    // A real pointer on the X server: the stamp of a motion is on the screen
    // by the time the program next waits for input. (The server may report
    // the one move as more than one motion: all are shown by then.)
    void aRealMotionIsOnScreenWhenTheProgramSleeps()
    {
        if (!onX11())
            QSKIP("needs an X server to move the real pointer");
        MOFU_NEEDS_CHILD_PROCESSES();
        ShownSurface s(QSize(160, 100), QPoint(50, 50));
        QTRY_COMPARE(s.onScreen(), s.widget.picture());
        s.presented.clear();
        s.widget.FillColor(Red);
        int handled = 0;
        QObject::connect(&s.widget, &SurfaceWidget::mouseMoved, &s,
                         [&](float x, float y) { ++handled, s.widget.Circle(x, y, 45, Red); });
        int presentsAtSleep = -1;
        bool shownAtSleep = false;
        QEventLoop loop;
        connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &loop, [&] {
            if (handled == 0 || presentsAtSleep >= 0)
                return;
            presentsAtSleep = int(s.presented.size());
            shownAtSleep = s.onScreen() == s.widget.picture();
            loop.quit();
        });
        QTimer::singleShot(5000, &loop, &QEventLoop::quit);
        QProcess xdotool;
        xdotool.start(QStringLiteral("xdotool"), QStringList{"mousemove"}
                                                     + nativeAt(s.widget.mapToGlobal(QPoint(20, 30)))
                                                     + QStringList{"mousedown", "1", "sleep", "0.2", "mousemove"}
                                                     + nativeAt(s.widget.mapToGlobal(QPoint(90, 60)))
                                                     + QStringList{"sleep", "0.2", "mouseup", "1"});
        QVERIFY2(xdotool.waitForStarted(), "xdotool is needed for this test");
        loop.exec();
        QTRY_VERIFY(xdotool.state() == QProcess::NotRunning);

        QVERIFY(handled >= 1);
        QCOMPARE(presentsAtSleep, 1);  // every motion handled by then, in one frame
        QVERIFY(shownAtSleep);
        QVERIFY(pixelsOf(s.onScreen(), ShownRed).count(device(90, 60)));
    }

    // Where the surface writes its frames itself and nothing tells when the
    // screen shows them, each costs the window system a wake-up: motions
    // that come one loop pass apart are shown at once up to three in a row,
    // and the rest wait until a third of a display frame has passed, all
    // together. Shapes are never left unshown.
    void motionsBeyondThreeInARowWaitForARefill()
    {
        ShownSurface s(QSize(240, 160));
        if (!s.showsItsOwnFrames())
            QSKIP("where Qt paints, frames come at most once per display frame anyway");
        if (s.widget.waylandPresenter() && s.widget.waylandPresenter()->timing() == Presenter::Timing::Reported)
            QSKIP("this compositor reports when frames are shown: they are paced by its refreshes "
                  "(tst_latchpacing, tst_waylandframes)");
        QTRY_COMPARE(s.onScreen(), s.widget.picture());
        // The pacer's clock stands still from here, far past any frame the
        // first paints showed, and moves only when the test moves it.
        std::int64_t now = std::int64_t(1) << 60;
        s.widget.frames().setClock([&now] { return now; });
        s.presented.clear();
        s.widget.FillColor(Red);
        int handled = 0;
        QObject::connect(&s.widget, &SurfaceWidget::mouseMoved, &s,
                         [&](float x, float y) { ++handled, s.widget.Circle(x, y, 45, Red); });

        constexpr int Motions = 5;
        QList<int> presentsAtSleep;  // after each motion, at the loop's next sleep
        for (int n = 0; n < Motions; ++n) {
            const QPointF at(20 + n * 40, 40 + n * 20);
            QEventLoop loop;
            connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &loop, [&] {
                if (handled == n + 1)
                    loop.quit();
            });
            QTimer::singleShot(5000, &loop, &QEventLoop::quit);  // only if the motion never comes
            QCoreApplication::postEvent(&s.widget, new QMouseEvent(QEvent::MouseMove, at, s.widget.mapToGlobal(at),
                                                                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier));
            loop.exec();
            QCOMPARE(handled, n + 1);
            presentsAtSleep << int(s.presented.size());
        }
        QCOMPARE(presentsAtSleep, QList<int>({1, 2, 3, 3, 3}));
        // However long the machine takes, nothing more is shown until the
        // budget refills.
        QTest::qWait(50);
        QCOMPARE(s.presented.size(), 3);
        QVERIFY(s.onScreen() != s.widget.picture());
        now += 100'000'000;  // past a refill at any display rate
        QTRY_COMPARE(s.presented.size(), 4);  // the last two in one frame, once it refilled
        QCOMPARE(s.onScreen(), s.widget.picture());
        for (int n = 0; n < Motions; ++n)
            QVERIFY(pixelsOf(s.onScreen(), ShownRed).count(device(20 + n * 40, 40 + n * 20)));
    }

    // On X11 and Wayland a frame of shapes goes to the window without a Qt
    // paint (the cheap way); elsewhere it is a paint of the region presented.
    void framesReachTheScreenTheirPlatformsWay()
    {
        ShownSurface s(QSize(160, 120));
        QTRY_COMPARE(s.onScreen(), s.widget.picture()); // the first paints are done
        int paints = 0;
        QRegion paintedRegion;
        struct PaintCounter : QObject {
            std::function<void(const QRegion&)> seen;
            bool eventFilter(QObject*, QEvent* e) override
            {
                if (e->type() == QEvent::Paint)
                    seen(static_cast<QPaintEvent*>(e)->region());
                return false;
            }
        } counter;
        counter.seen = [&](const QRegion& r) { ++paints, paintedRegion += r; };
        s.widget.installEventFilter(&counter);
        s.widget.FillColor(Green);
        s.widget.Circle(s.centreOf(50), s.centreOf(40), 120, Green);
        QTRY_COMPARE(s.onScreen(), s.widget.picture());
        QCOMPARE(s.presented.size(), 1);
        if (s.showsItsOwnFrames())
            QCOMPARE(paints, 0);
        else
            QVERIFY(paintedRegion.contains(s.presented.first().boundingRect()));
    }

    void pointerPositionsAreTwipsOfPixelCentres_data()
    {
        QTest::addColumn<QEvent::Type>("type");
        QTest::addColumn<QPointF>("position");
        QTest::addColumn<QString>("expected");

        QTest::newRow("press") << QEvent::MouseButtonPress << QPointF(10, 20) << "press 10.5 20.5";
        QTest::newRow("double-click counts as a press") << QEvent::MouseButtonDblClick << QPointF(3, 4) << "press 3.5 4.5";
        QTest::newRow("move outside, left and below") << QEvent::MouseMove << QPointF(-5, 300) << "move -4.5 300.5";
        QTest::newRow("release") << QEvent::MouseButtonRelease << QPointF(0, 0) << "release 0.5 0.5";
        QTest::newRow("a fraction stays on its pixel") << QEvent::MouseMove << QPointF(10.75, 20.25) << "move 10.5 20.5";
        QTest::newRow("just left of the window is pixel -1") << QEvent::MouseMove << QPointF(-0.25, 2) << "move -0.5 2.5";
    }
    void pointerPositionsAreTwipsOfPixelCentres()
    {
        QFETCH(QEvent::Type, type);
        QFETCH(QPointF, position);
        QFETCH(QString, expected);

        SurfaceWidget widget;
        QStringList heard;
        const double tpp = RunTwipsPerPixel;
        const auto log = [&](const char* what) {
            return [&, what](float x, float y) {
                heard << QStringLiteral("%1 %2 %3").arg(what).arg(x / tpp).arg(y / tpp);
            };
        };
        QObject::connect(&widget, &SurfaceWidget::mousePressed, &widget, log("press"));
        QObject::connect(&widget, &SurfaceWidget::mouseMoved, &widget, log("move"));
        QObject::connect(&widget, &SurfaceWidget::mouseReleased, &widget, log("release"));

        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::RightButton;
        QMouseEvent event(type, position, widget.mapToGlobal(position), button, Qt::RightButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&widget, &event);
        QCOMPARE(heard, QStringList{expected});
    }

    // A release made while the window is hidden (minimised) or no longer
    // active never reaches it. The stroke ends when that happens, so motion
    // afterwards, with no button held, draws nothing.
    void strokeEndsWhenTheReleaseCannotCome_data()
    {
        QTest::addColumn<bool>("byHiding");
        QTest::newRow("hidden and shown again") << true;
        QTest::newRow("window deactivated") << false;
    }
    void strokeEndsWhenTheReleaseCannotCome()
    {
        QFETCH(bool, byHiding);
        ShownSurface s(QSize(120, 80));
        Module1 state;
        state.pentype = 2;
        state.redval = 250;
        FixedStartRandom random;
        StampContext ctx{state, s.widget, random};
        s.widget.FillColor(Red);
        int releases = 0;
        QObject::connect(&s.widget, &SurfaceWidget::mousePressed, &s,
                         [&](float x, float y) { Form_MouseDown(ctx, x, y); });
        QObject::connect(&s.widget, &SurfaceWidget::mouseMoved, &s,
                         [&](float x, float y) { Form_MouseMove(ctx, x, y); });
        QObject::connect(&s.widget, &SurfaceWidget::mouseReleased, &s,
                         [&](float, float) { ++releases; Form_MouseUp(ctx); });

        QTest::mousePress(&s.widget, Qt::LeftButton, {}, QPoint(20, 20));
        QTest::mouseMove(&s.widget, QPoint(30, 20)); // still held: stamps
        const PixelSet held = pixelsOf(s.widget.picture(), ShownRed);
        QVERIFY(held.count(device(20, 20)) && held.count(device(30, 20)));
        QCOMPARE(state.pressed, std::int16_t(1));

        if (byHiding) {
            s.widget.hide();
            s.widget.show();
            QVERIFY(QTest::qWaitForWindowExposed(&s.widget));
        } else {
            QEvent deactivate(QEvent::WindowDeactivate);
            QCoreApplication::sendEvent(&s.widget, &deactivate);
        }
        QCOMPARE(releases, 1);
        QCOMPARE(state.pressed, std::int16_t(0));
        QTest::mouseMove(&s.widget, QPoint(90, 60));
        QCOMPARE(pixelsOf(s.widget.picture(), ShownRed), held);

        // Once ended, hiding again sends no second release.
        s.widget.hide();
        QCOMPARE(releases, 1);
    }

    // Real X input: after a press in the window, motion and the release
    // beyond its edge still reach it, because Qt grabs the pointer.
    void dragOutsideStillReachesTheSurface()
    {
        if (!onX11())
            QSKIP("needs an X server to move the real pointer");
        MOFU_NEEDS_CHILD_PROCESSES();
        ShownSurface s(QSize(100, 60), QPoint(50, 50));
        QStringList heard;
        const double tpp = s.tpp();
        QObject::connect(&s.widget, &SurfaceWidget::mousePressed, &s,
                         [&](float x, float y) { heard << QStringLiteral("press %1 %2").arg(x / tpp).arg(y / tpp); });
        QObject::connect(&s.widget, &SurfaceWidget::mouseMoved, &s,
                         [&](float x, float y) { heard << QStringLiteral("move %1 %2").arg(x / tpp).arg(y / tpp); });
        QObject::connect(&s.widget, &SurfaceWidget::mouseReleased, &s,
                         [&](float x, float y) { heard << QStringLiteral("release %1 %2").arg(x / tpp).arg(y / tpp); });

        QProcess xdotool;
        xdotool.start(QStringLiteral("xdotool"),
                      QStringList{"mousemove"} + nativeAt(s.widget.mapToGlobal(QPoint(10, 20)))
                          + QStringList{"sleep", "0.2", "mousedown", "1", "sleep", "0.2", "mousemove"}
                          + nativeAt(s.widget.mapToGlobal(QPoint(300, -30)))
                          + QStringList{"sleep", "0.2", "mouseup", "1"});
        QVERIFY2(xdotool.waitForStarted(), "xdotool is needed for this test");
        QTRY_VERIFY(xdotool.state() == QProcess::NotRunning);
        // Under a loaded test run the real pointer's events can take a while.
        QTRY_VERIFY_WITH_TIMEOUT(!heard.isEmpty() && heard.last().startsWith("release"), 20000);
        QCOMPARE(heard.first(), QStringLiteral("press 10.5 20.5"));
        QVERIFY(heard.contains(QStringLiteral("move 300.5 -29.5")));
        QCOMPARE(heard.last(), QStringLiteral("release 300.5 -29.5"));
    }
};

QTEST_MAIN(TestSurfaceWidget)
#include "tst_surfacewidget.moc"
