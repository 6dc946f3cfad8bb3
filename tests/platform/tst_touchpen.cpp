#include "AppRig.h"
#include "SyntheticTouch.h"

#include <functional>

// A finger on a touch screen and a stylus on a tablet draw as the mouse
// does: touching down stamps, motion while touching stamps, lifting ends the
// stroke. The surface takes a touch screen's events itself, each finger a
// stroke of its own beside the mouse's (tst_fingers has the many-finger
// cases); tablet events it leaves to Qt, which turns them into mouse events.
// The events here enter Qt where a window system hands them over, so they
// take Qt's own road to the surface.

namespace {

// One kind of pointer, driven at points of the drawing surface.
struct Pointer {
    std::function<void(QPoint)> down;
    std::function<void(QPoint)> move;
    std::function<void(QPoint)> up;
};

// A finger on a touch screen, through QTest's touch events.
Pointer finger(SurfaceWidget* surface)
{
    static QPointingDevice* const screen = QTest::createTouchDevice(QInputDevice::DeviceType::TouchScreen);
    return {
        [=](QPoint p) { QTest::touchEvent(surface, screen).press(0, p); },
        [=](QPoint p) { QTest::touchEvent(surface, screen).move(0, p); },
        [=](QPoint p) { QTest::touchEvent(surface, screen).release(0, p); },
    };
}

// A stylus on a tablet: the tip pressed is the left button, lifting it
// leaves no button down, as a tablet driver reports them.
Pointer stylus(SurfaceWidget* surface)
{
    QPointingDevice* const tablet = tabletStylus();
    const auto send = [=](QPoint p, Qt::MouseButtons buttons, qreal pressure) {
        QWidget* top = surface->window();
        const QPointF local = surface->mapTo(top, QPointF(p));
        const QPointF global = surface->mapToGlobal(QPointF(p));
        QWindowSystemInterface::handleTabletEvent(top->windowHandle(), tablet, local, global, buttons, pressure,
                                                  0, 0, 0, 0, 0);
        QWindowSystemInterface::flushWindowSystemEvents();
    };
    return {
        [=](QPoint p) { send(p, Qt::LeftButton, 0.6); },
        [=](QPoint p) { send(p, Qt::LeftButton, 0.4); },
        [=](QPoint p) { send(p, Qt::NoButton, 0); },
    };
}

// The same stroke with the mouse's left button.
Pointer mouse(SurfaceWidget* surface)
{
    return {
        [=](QPoint p) { QTest::mousePress(surface, Qt::LeftButton, {}, p); },
        [=](QPoint p) { QTest::mouseMove(surface, p); },
        [=](QPoint p) { QTest::mouseRelease(surface, Qt::LeftButton, {}, p); },
    };
}

const QPoint Down(60, 50);
const QPoint Along(95, 62);
const QPoint Up(130, 70);
const QPoint AfterLift(170, 90);
const QString White = QStringLiteral("250,250,250");
const QString Black = QStringLiteral("0,0,0");

// Counts the pixels that are not black.
int drawnPixels(const QImage& picture)
{
    int drawn = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            drawn += (picture.pixel(x, y) & 0xffffff) != 0;
    return drawn;
}

} // namespace

class TestTouchPen : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { QVERIFY2(leftoverWindows().isEmpty(), qPrintable(leftoverWindows().join(", "))); }

    void strokeStampsLikeTheMouse_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("finger on a touch screen") << QStringLiteral("finger");
        QTest::newRow("stylus on a tablet") << QStringLiteral("stylus");
    }

    // Touching down stamps where it touches and starts a stroke; motion
    // stamps; lifting ends the stroke, so the mouse moving afterwards draws
    // nothing. The picture is, pixel for pixel, the one the mouse draws.
    void strokeStampsLikeTheMouse()
    {
        QFETCH(QString, kind);
        const auto form = shownForm1();
        form->big_Click();  // a disc of 100 twips: several pixels to compare
        SurfaceWidget* surface = form->surface();
        const Pointer pointer = kind == QLatin1String("finger") ? finger(surface) : stylus(surface);

        // A finger's stroke is its own; the stylus draws the mouse's.
        const bool isFinger = kind == QLatin1String("finger");
        const auto strokesUnderWay = [&] {
            return QStringLiteral("mouse %1, fingers %2")
                .arg(form->state().pressed)
                .arg(form->fingerStrokes().count());
        };
        pointer.down(Down);
        QCOMPARE(strokesUnderWay(), isFinger ? QStringLiteral("mouse 0, fingers 1") : QStringLiteral("mouse 1, fingers 0"));
        QCOMPARE(rgbText(surfacePixel(*form, Down)), White);
        QCOMPARE(rgbText(surfacePixel(*form, Along)), Black);

        pointer.move(Along);
        QCOMPARE(rgbText(surfacePixel(*form, Along)), White);
        pointer.move(Up);
        QCOMPARE(rgbText(surfacePixel(*form, Up)), White);

        pointer.up(Up);
        QCOMPARE(strokesUnderWay(), QStringLiteral("mouse 0, fingers 0"));
        QTest::mouseMove(surface, AfterLift);
        QCOMPARE(rgbText(surfacePixel(*form, AfterLift)), Black);

        const auto reference = shownForm1();
        reference->big_Click();
        const Pointer withMouse = mouse(reference->surface());
        withMouse.down(Down);
        withMouse.move(Along);
        withMouse.move(Up);
        withMouse.up(Up);
        QCOMPARE(reference->state().pressed, 0);
        const QImage drawn = surface->picture();
        const QImage expected = reference->surface()->picture();
        QVERIFY(drawnPixels(expected) > 3 * 100);
        QCOMPARE(drawnPixels(drawn), drawnPixels(expected));
        QVERIFY(drawn == expected);
    }

    // A stylus held above the tablet reports motion with no button down:
    // that moves the pointer but draws nothing.
    void hoveringStylusDrawsNothing()
    {
        const auto form = shownForm1();
        const Pointer pen = stylus(form->surface());
        pen.up(Down);  // a motion with the tip up
        pen.up(Along);
        QCOMPARE(form->state().pressed, 0);
        QCOMPARE(drawnPixels(form->surface()->picture()), 0);
    }
};

QTEST_MAIN(TestTouchPen)
#include "tst_touchpen.moc"
