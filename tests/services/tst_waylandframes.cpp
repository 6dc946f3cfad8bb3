// The surface as a native Wayland client (run under a private weston): the
// buffers it hands the compositor after the window shrank, and whether it
// shows its frames on a surface of its own at all. Qt may scale a window by
// a factor of its own (QT_SCALE_FACTOR) that the compositor knows nothing
// of; the compositor scales buffers by whole numbers only, so at a
// fractional factor Qt must paint, and where the factor is 1 the surface's
// own buffers must hold exactly what was drawn, pixel for pixel.

#include "services/SurfaceWidget.h"
#include "services/wayland/WaylandPresenter.h"

#include <QtTest>

namespace {

constexpr Color Red = 0x0000fa;  // as the pens pass it: 0x00BBGGRR
constexpr Color Blue = 0xfa0000;
constexpr QRgb ShownRed = 0xfffa0000;  // as a buffer holds it
constexpr QRgb ShownBlue = 0xff0000fa;

// Qt's own scale factor for this run, as the test's environment sets it.
double qtScaleFactor()
{
    bool ok = false;
    const double factor = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&ok);
    return ok ? factor : 1.0;
}

} // namespace

class TestWaylandFrames : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("wayland"));
    }

    // The surface's own subsurface exactly where Qt's factor is a whole
    // number the compositor scales by: here weston scales by 1.
    void ownSurfaceOnlyWhereTheCompositorScalesAsQt()
    {
        SurfaceWidget widget;
        widget.resize(120, 80);
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        widget.FillColor(Red);
        widget.Circle(600, 600, 150, Red);
        QSignalSpy shown(&widget.frames(), &FrameScheduler::presented);
        QTRY_VERIFY(!shown.isEmpty());
        // It is made for the first frame once the window is exposed.
        if (qtScaleFactor() == 1.0)
            QTRY_VERIFY(widget.waylandPresenter());
        else
            QVERIFY(!widget.waylandPresenter());
    }

    // Qt drops the window's Wayland surface when it is hidden and makes a new
    // one when it is shown again: frames after that must go to a presenter
    // of the new surface, whose count of commits starts afresh, and the
    // first of them must hold what was drawn since.
    void framesAfterAHideGoToTheNewSurface()
    {
        if (qtScaleFactor() != 1.0)
            QSKIP("at this scale Qt paints: there is no buffer of the surface's own");
        SurfaceWidget widget;
        widget.resize(100, 60);
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        const double tpp = widget.twipsPerPixel();
        constexpr int FramesBefore = 6;
        widget.FillColor(Red);
        for (int n = 0; n < FramesBefore; ++n) {
            widget.Circle(float((10.5 + 10 * n) * tpp), float(10.5 * tpp), 30, Red);
            QTRY_VERIFY(widget.waylandPresenter() && widget.waylandPresenter()->commits() > n);
        }

        widget.hide();
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        widget.FillColor(Blue);
        widget.Circle(float(50.5 * tpp), float(40.5 * tpp), 30, Blue);
        QTRY_VERIFY(widget.waylandPresenter() && widget.waylandPresenter()->lastCommitted().pixel(50, 40) == ShownBlue);
        QVERIFY2(widget.waylandPresenter()->commits() < FramesBefore,
                 qPrintable(QStringLiteral("%1 commits: the presenter of the dropped surface")
                                .arg(widget.waylandPresenter()->commits())));
        QCOMPARE(widget.waylandPresenter()->lastCommitted().pixel(10, 10), ShownRed);
    }

    // weston reports when each commit was shown: the reports come, their
    // times turn into the steady clock's (weston's is CLOCK_MONOTONIC_RAW),
    // they teach the pacing the refresh (weston's X11 output claims 60 Hz
    // and repaints about every 19 ms here) and the latch is known while a
    // drag goes on, so frames go out far less often than stamps come.
    void theCompositorsReportsTeachTheLatch()
    {
        if (qtScaleFactor() != 1.0)
            QSKIP("at this scale Qt paints: there is no surface of its own to ask about");
        SurfaceWidget widget;
        widget.resize(200, 100);
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        const double tpp = widget.twipsPerPixel();
        widget.FillColor(Red);
        widget.Circle(float(5.5 * tpp), float(5.5 * tpp), 30, Red);
        QTRY_VERIFY(widget.waylandPresenter());
        QCOMPARE(widget.waylandPresenter()->timing(), Presenter::Timing::Reported);

        const FrameScheduler& frames = widget.frames();
        bool knownDuringTheDrag = false;
        QTRY_VERIFY(widget.waylandPresenter()->commits() > 0);
        const int commitsBefore = widget.waylandPresenter()->commits();
        // A stamp every 4 ms from the running event loop, as a drag's
        // motions come.
        QElapsedTimer drag;
        drag.start();
        QEventLoop loop;
        QTimer motions;
        int stamps = 0;
        connect(&motions, &QTimer::timeout, &loop, [&] {
            widget.Circle(float((5.5 + 3 * stamps) * tpp), float(50.5 * tpp), 30, Red);
            knownDuringTheDrag = knownDuringTheDrag || frames.latch().knowsTheLatch();
            if (++stamps == 60)
                loop.quit();
        });
        motions.setTimerType(Qt::PreciseTimer);
        motions.start(4);
        loop.exec();
        const qint64 dragNs = drag.nsecsElapsed();
        const int commits = widget.waylandPresenter()->commits() - commitsBefore;
        QTRY_VERIFY(widget.waylandPresenter()->reportedShown() >= 3);
        QVERIFY2(frames.latch().refreshNs() > 5'000'000 && frames.latch().refreshNs() < 50'000'000,
                 qPrintable(QStringLiteral("refresh %1 ns").arg(frames.latch().refreshNs())));
        const double refreshes = double(dragNs) / double(frames.latch().refreshNs());
        QVERIFY(knownDuringTheDrag);
        // Far fewer commits than stamps: the budget alone would show nearly
        // every one of them at this spacing (three frames a refresh).
        QVERIFY2(commits < stamps * 3 / 4,
                 qPrintable(QStringLiteral("%1 commits for %2 stamps in %3 refreshes")
                                .arg(commits)
                                .arg(stamps)
                                .arg(refreshes)));
    }

    // After a shrink the picture kept is wider than the window: each row of
    // the buffer must still start at a row of the window, not of the picture.
    void aShrunkWindowsBufferHoldsItsRows()
    {
        if (qtScaleFactor() != 1.0)
            QSKIP("at this scale Qt paints: there is no buffer of the surface's own");
        SurfaceWidget widget;
        widget.resize(120, 80);
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        const double tpp = widget.twipsPerPixel();
        widget.FillColor(Red);
        widget.LineBox(0, 0, float(119.5 * tpp), float(79.5 * tpp), Red);
        QTRY_VERIFY(widget.waylandPresenter() && widget.waylandPresenter()->commits() > 0);

        widget.resize(60, 40);
        widget.FillColor(Blue);
        // Pixel centres 0.5 .. 59.5 across and 0.5 .. 39.5 down: every pixel.
        widget.LineBox(float(0.5 * tpp), float(0.5 * tpp), float(59.5 * tpp), float(39.5 * tpp), Blue);
        // And a red square of pixels 10..19 across and 5..14 down.
        widget.FillColor(Red);
        widget.LineBox(float(10.5 * tpp), float(5.5 * tpp), float(19.5 * tpp), float(14.5 * tpp), Red);

        QTRY_COMPARE(widget.waylandPresenter()->lastCommitted().size(), QSize(60, 40));
        QTRY_VERIFY(widget.waylandPresenter()->lastCommitted().pixel(15, 10) == ShownRed);
        const QImage shown = widget.waylandPresenter()->lastCommitted();
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 60; ++x) {
                const bool inSquare = x >= 10 && x <= 19 && y >= 5 && y <= 14;
                QVERIFY2(shown.pixel(x, y) == (inSquare ? ShownRed : ShownBlue),
                         qPrintable(QStringLiteral("pixel %1,%2 is %3").arg(x).arg(y).arg(shown.pixel(x, y), 8, 16)));
            }
    }
};

QTEST_MAIN(TestWaylandFrames)
#include "tst_waylandframes.moc"
