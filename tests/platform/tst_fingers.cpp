// Every finger on a touch screen draws a stroke of its own. Touch events
// enter Qt where a window system hands them over (QWindowSystemInterface),
// so they take Qt's own road to the real surface, with Qt's making of mouse
// events from unhandled touches on or off. The stamps are recorded call by
// call and drawn on the surface; both must be exactly those of the pen
// stamped once at each expected position, in order: a finger that also
// stamped through a mouse event made of it would add a stamp, and with the
// rainbow on would shift every colour after it.

#include "AppRig.h"
#include "FingerScenarios.h"
#include "RecordingSurface.h"
#include "SyntheticTouch.h"

#include "stroke/FingerStrokes.h"
#include "stroke/Pens.h"
#include "stroke/PointerInput.h"

#include <map>

namespace {

// Fingers on one widget, sent as a touch screen's driver reports them:
// every event lists each finger that is down, the ones not named as held
// still, so Qt sees what a real device sends.
class Fingers {
public:
    // The events go to the widget's top-level window, as most platforms
    // report them, or to `window` (a native child's own window).
    explicit Fingers(QWidget* widget, QWindow* window = nullptr)
        : widget_(widget), window_(window ? window : widget->window()->windowHandle())
    {
    }
    // Fingers still down are lifted, so Qt's record of the touch screen
    // starts the next test empty. Qt keeps its record of a cancelled touch
    // point until that id comes down and lifts again: left to a window that
    // is gone, it misroutes the next test's second finger.
    ~Fingers()
    {
        for (const auto& [id, global] : cancelled_) {
            const QPoint at = widget_->mapFromGlobal(global).toPoint();
            if (!down_.count(id))
                send(QStringLiteral("p%1 %2 %3").arg(id).arg(at.x()).arg(at.y()));
        }
        QStringList lifted;
        for (const auto& [id, global] : down_) {
            const QPoint at = widget_->mapFromGlobal(global).toPoint();
            lifted << QStringLiteral("r%1 %2 %3").arg(id).arg(at.x()).arg(at.y());
        }
        if (!lifted.isEmpty())
            send(lifted.join(u','));
    }

    // One touch event: points like "p1 10 20" (finger 1 down at pixel
    // 10,20 of the widget), "m1 12 20" (moved), "r1 12 20" (lifted), in the
    // order the event lists them.
    void send(const QString& points)
    {
        QList<QWindowSystemInterface::TouchPoint> list;
        std::map<int, QPointF> stillDown = down_;
        for (const QString& text : points.split(u',', Qt::SkipEmptyParts)) {
            const QStringList w = text.split(u' ', Qt::SkipEmptyParts);
            const int id = w[0].mid(1).toInt();
            const QPointF global = widget_->mapToGlobal(QPointF(w[1].toInt(), w[2].toInt()));
            const QChar kind = w[0][0];
            const auto state = kind == u'p' ? QEventPoint::Pressed
                             : kind == u'm' ? QEventPoint::Updated
                                            : QEventPoint::Released;
            list << touchPoint(id, state, global);
            stillDown.erase(id);
            if (state == QEventPoint::Released)
                down_.erase(id);
            else
                down_[id] = global;
        }
        for (const auto& [id, global] : stillDown)
            list << touchPoint(id, QEventPoint::Stationary, global);
        QWindowSystemInterface::handleTouchEvent(window_, touchScreen(), list);
        QWindowSystemInterface::flushWindowSystemEvents();
    }

    void cancel()
    {
        cancelled_.insert(down_.begin(), down_.end());
        down_.clear();
        QWindowSystemInterface::handleTouchCancelEvent(window_, touchScreen());
        QWindowSystemInterface::flushWindowSystemEvents();
    }

private:
    QWidget* widget_;
    QWindow* window_;
    std::map<int, QPointF> down_;
    std::map<int, QPointF> cancelled_;
};

// The calls go to the recording surface and to the real one.
class BothSurfaces final : public DrawingSurface {
public:
    BothSurfaces(RecordingSurface& recorder, SurfaceWidget& widget) : recorder_(recorder), widget_(widget) {}
    void Circle(float x, float y, float r, Color c) override { recorder_.Circle(x, y, r, c); widget_.Circle(x, y, r, c); }
    void Line(float x1, float y1, float x2, float y2, Color c) override
    {
        recorder_.Line(x1, y1, x2, y2, c);
        widget_.Line(x1, y1, x2, y2, c);
    }
    void LineBox(float x1, float y1, float x2, float y2, Color c) override
    {
        recorder_.LineBox(x1, y1, x2, y2, c);
        widget_.LineBox(x1, y1, x2, y2, c);
    }
    void FillColor(Color c) override { recorder_.FillColor(c); widget_.FillColor(c); }
    float ScaleWidth() const override { return widget_.ScaleWidth(); }
    float ScaleHeight() const override { return widget_.ScaleHeight(); }

private:
    RecordingSurface& recorder_;
    SurfaceWidget& widget_;
};

// The ordinary pen in rainbow colours: each stamp draws a colour of its
// own, so one stamp too many changes every colour after it.
Module1 rainbowPen()
{
    Module1 state;
    state.pentype = 2;
    state.rainbowon = 1;
    return state;
}

const QSize SurfaceSize(220, 130);

// A surface shown on screen, its mouse and its fingers wired to the stroke
// engine as the main window wires them, drawing on itself and on a
// recording surface.
struct DrawnSurface {
    SurfaceWidget widget;
    RecordingSurface recorder;
    BothSurfaces both{recorder, widget};
    Module1 state = rainbowPen();
    FixedStartRandom random;
    StampContext ctx{state, both, random};
    FingerStrokes fingers;
    int mouseEventsFromTouch = 0;  // mouse events made of a finger that reached the surface

    DrawnSurface()
    {
        widget.setWindowTitle(QStringLiteral("fingers under test"));
        QObject::connect(&widget, &SurfaceWidget::mousePressed, &widget,
                         [this](float x, float y) { Form_MouseDown(ctx, x, y); });
        QObject::connect(&widget, &SurfaceWidget::mouseMoved, &widget,
                         [this](float x, float y) { Form_MouseMove(ctx, x, y); });
        QObject::connect(&widget, &SurfaceWidget::mouseReleased, &widget, [this](float, float) { Form_MouseUp(ctx); });
        QObject::connect(&widget.fingers, &FingerEvents::fingerPressed, &widget,
                         [this](int f, float x, float y) { fingers.press(ctx, f, x, y); });
        QObject::connect(&widget.fingers, &FingerEvents::fingerMoved, &widget,
                         [this](int f, float x, float y) { fingers.move(ctx, f, x, y); });
        QObject::connect(&widget.fingers, &FingerEvents::fingerReleased, &widget, [this](int f) { fingers.release(f); });
        QObject::connect(&widget.fingers, &FingerEvents::fingersCancelled, &widget, [this] { fingers.cancel(); });
        widget.move(30, 30);
        widget.resize(SurfaceSize);
        widget.show();
        if (!QTest::qWaitForWindowExposed(&widget))
            qWarning("the surface was never exposed");
    }
};

// What the pen draws when stamped once at each pixel given ("x y"), in
// order, from the start of the random sequence.
struct Reference {
    SurfaceWidget widget;
    RecordingSurface recorder;
    BothSurfaces both{recorder, widget};
    Module1 state = rainbowPen();
    FixedStartRandom random;
    StampContext ctx{state, both, random};

    explicit Reference(const QStringList& pixels)
    {
        widget.resize(SurfaceSize);
        const double tpp = widget.twipsPerPixel();
        for (const QString& p : pixels) {
            const QStringList xy = p.split(u' ');
            penstamp(ctx, float((xy[0].toInt() + 0.5) * tpp), float((xy[1].toInt() + 0.5) * tpp));
        }
    }
};

// Counts the mouse events reaching the widget that name a touch screen as
// their device: Qt's or the window system's mouse made of a finger.
class MouseFromTouchCounter : public QObject {
public:
    explicit MouseFromTouchCounter(int& count) : count_(count) {}
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease:
            count_ += static_cast<QMouseEvent*>(event)->pointingDevice()->type()
                == QInputDevice::DeviceType::TouchScreen;
            break;
        default:
            break;
        }
        return false;
    }

private:
    int& count_;
};

} // namespace

class TestFingers : public QObject {
    Q_OBJECT

private slots:
    void init() { touchScreen(); }
    void cleanup()
    {
        QCoreApplication::setAttribute(Qt::AA_SynthesizeMouseForUnhandledTouchEvents, true);
        QVERIFY2(leftoverWindows().isEmpty(), qPrintable(leftoverWindows().join(", ")));
    }

    // The scenarios the stroke engine's test runs too (FingerScenarios.h),
    // as touch events (Fingers::send) and mouse events on the surface.
    void everyFingerStampsOncePerEvent_data()
    {
        QTest::addColumn<bool>("qtMakesMice");  // Qt's mouse events for touches nobody takes
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QStringList>("stamps");  // pixels, in order
        QTest::addColumn<int>("fingersLeft");
        QTest::addColumn<int>("pressed");

        for (bool qtMakesMice : {true, false})
            for (const FingerScenario& row : fingerScenarios())
                QTest::addRow("%s, Qt's mouse from touch %s", row.name, qtMakesMice ? "on" : "off")
                    << qtMakesMice << QString::fromUtf8(row.steps) << row.stamps << int(row.stillDown.size())
                    << row.pressed;
    }
    void everyFingerStampsOncePerEvent()
    {
        QFETCH(bool, qtMakesMice);
        QFETCH(QString, steps);
        QFETCH(QStringList, stamps);
        QFETCH(int, fingersLeft);
        QFETCH(int, pressed);

        QCoreApplication::setAttribute(Qt::AA_SynthesizeMouseForUnhandledTouchEvents, qtMakesMice);
        DrawnSurface s;
        MouseFromTouchCounter counter(s.mouseEventsFromTouch);
        s.widget.installEventFilter(&counter);
        Fingers fingers(&s.widget);
        for (const QString& step : steps.split(u';', Qt::SkipEmptyParts)) {
            const QStringList w = step.split(u' ', Qt::SkipEmptyParts);
            const QPoint at = w.size() == 3 ? QPoint(w[1].toInt(), w[2].toInt()) : QPoint();
            if (w[0] == QLatin1String("cancel"))
                fingers.cancel();
            else if (w[0] == QLatin1String("D"))
                QTest::mousePress(&s.widget, Qt::LeftButton, {}, at);
            else if (w[0] == QLatin1String("M"))
                QTest::mouseMove(&s.widget, at);
            else if (w[0] == QLatin1String("U"))
                QTest::mouseRelease(&s.widget, Qt::LeftButton, {}, at);
            else
                fingers.send(step);
        }

        const Reference expected(stamps);
        QCOMPARE(toQt(s.recorder.shapes()), toQt(expected.recorder.shapes()));
        QVERIFY(s.widget.picture() == expected.widget.picture());
        QCOMPARE(int(s.fingers.count()), fingersLeft);
        QCOMPARE(int(s.state.pressed), pressed);
        QCOMPARE(s.mouseEventsFromTouch, 0);
    }

    // Mouse events that the window system or Qt made of a finger (their
    // device is the touch screen) neither stamp nor start the mouse's
    // stroke: the finger draws through its touch events only.
    void mouseMadeOfAFingerDrawsNothing_data()
    {
        QTest::addColumn<int>("source");
        QTest::newRow("emulated by the window system") << int(Qt::MouseEventSynthesizedBySystem);
        QTest::newRow("made by Qt") << int(Qt::MouseEventSynthesizedByQt);
    }
    void mouseMadeOfAFingerDrawsNothing()
    {
        QFETCH(int, source);
        DrawnSurface s;
        QWindow* window = s.widget.windowHandle();
        const auto send = [&](QPoint at, Qt::MouseButtons held, Qt::MouseButton button, QEvent::Type type) {
            QWindowSystemInterface::handleMouseEvent(window, touchScreen(), QPointF(at), s.widget.mapToGlobal(QPointF(at)),
                                                     held, button, type, Qt::NoModifier,
                                                     Qt::MouseEventSource(source));
            QWindowSystemInterface::flushWindowSystemEvents();
        };
        send({40, 40}, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress);
        send({50, 45}, Qt::LeftButton, Qt::NoButton, QEvent::MouseMove);
        QCOMPARE(int(s.state.pressed), 0);
        send({50, 45}, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease);
        QCOMPARE(s.recorder.calls, std::vector<std::string>{});

        // The real mouse still draws.
        QTest::mouseClick(&s.widget, Qt::LeftButton, {}, QPoint(60, 60));
        const Reference expected({"60 60"});
        QCOMPARE(toQt(s.recorder.shapes()), toQt(expected.recorder.shapes()));
    }

    // A stylus draws the mouse's stroke (Qt makes mouse events of its tablet
    // events), beside the fingers' strokes: each ends only its own.
    void stylusAndFingerDrawTogether()
    {
        // On X11 Qt makes the mouse events of tablet events itself; the
        // offscreen platform leaves that to a window system it has not got.
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs X11, where Qt makes mouse events of tablet events");
        QPointingDevice* const tablet = tabletStylus();
        DrawnSurface s;
        Fingers fingers(&s.widget);
        QWindow* window = s.widget.windowHandle();
        const auto pen = [&](QPoint at, Qt::MouseButtons tip) {
            QWindowSystemInterface::handleTabletEvent(window, tablet, QPointF(at), s.widget.mapToGlobal(QPointF(at)),
                                                      tip, tip ? 0.5 : 0, 0, 0, 0, 0, 0);
            QWindowSystemInterface::flushWindowSystemEvents();
        };
        pen({150, 100}, Qt::LeftButton);
        fingers.send("p1 20 20");
        pen({154, 100}, Qt::LeftButton);
        fingers.send("m1 24 20");
        pen({154, 100}, Qt::NoButton);  // the tip lifted
        fingers.send("m1 28 20");
        pen({160, 104}, Qt::NoButton);  // hovering
        fingers.send("r1 28 20");
        pen({170, 110}, Qt::LeftButton);

        const Reference expected({"150 100", "20 20", "154 100", "24 20", "28 20", "170 110"});
        QCOMPARE(toQt(s.recorder.shapes()), toQt(expected.recorder.shapes()));
        QVERIFY(s.widget.picture() == expected.widget.picture());
        QCOMPARE(int(s.state.pressed), 1);
        QCOMPARE(int(s.fingers.count()), 0);
        pen({170, 110}, Qt::NoButton);
    }

    // While a menu is open a finger on the picture only closes it, as a
    // mouse press there does: Qt gives the touch to the menu as a mouse
    // press, and the finger draws nothing until it comes down again.
    void fingerOnThePictureWhileAMenuIsOpenDrawsNothing()
    {
        const auto form = shownForm1();
        QMenu* menu = namedMenu(*form, "pen");
        menu->popup(form->mapToGlobal(QPoint(10, 10)));
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        SurfaceWidget* surface = form->surface();
        const QImage before = surface->picture();
        {
            Fingers fingers(surface);
            fingers.send("p1 300 150");
            QTRY_VERIFY(!menu->isVisible());
            fingers.send("m1 310 150");
            QCOMPARE(int(form->fingerStrokes().count()), 0);
        }
        QVERIFY(surface->picture() == before);
        Fingers fingers(surface);
        fingers.send("p2 320 150");
        QCOMPARE(int(form->fingerStrokes().count()), 1);
        QVERIFY(surface->picture() != before);
    }

    // A surface hidden (minimised) while fingers are down can no longer hear
    // them lift: their strokes end then, and a finger reported moving after
    // the window is back draws nothing until it comes down again.
    void hidingEndsEveryFingersStroke()
    {
        DrawnSurface s;
        Fingers fingers(&s.widget);
        fingers.send("p1 20 20, p2 60 20");
        QCOMPARE(int(s.fingers.count()), 2);
        s.widget.hide();
        QCOMPARE(int(s.fingers.count()), 0);
        s.widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&s.widget));
        fingers.send("m1 30 30, m2 70 30");
        fingers.send("r1 30 30, r2 70 30");
        fingers.send("p3 90 90");
        const Reference expected({"20 20", "60 20", "90 90"});
        QCOMPARE(toQt(s.recorder.shapes()), toQt(expected.recorder.shapes()));
    }

    // The main window: two and then ten fingers at once in the rainbow,
    // through the program's own stroke engine and random source; the
    // picture is pixel for pixel that of one stamp per finger per event.
    // On X11 the surface is a window of its own, and Qt's X11 backend hands
    // it the touches the X server reports in it; elsewhere they come to the
    // main window.
    void mainWindowDrawsEveryFinger_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("toSurfaceWindow");
        QTest::newRow("two fingers, to the main window") << 2 << false;
        QTest::newRow("ten fingers, to the main window") << 10 << false;
        QTest::newRow("two fingers, to the surface's own X11 window") << 2 << true;
        QTest::newRow("ten fingers, to the surface's own X11 window") << 10 << true;
    }
    void mainWindowDrawsEveryFinger()
    {
        QFETCH(int, count);
        QFETCH(bool, toSurfaceWindow);
        const auto form = shownForm1();
        form->rainbow_Click();
        form->normalp_Click();
        SurfaceWidget* surface = form->surface();
        if (toSurfaceWindow && !surface->testAttribute(Qt::WA_NativeWindow))
            QSKIP("the surface has a window of its own on X11 only");
        Fingers fingers(surface, toSurfaceWindow ? surface->windowHandle() : nullptr);
        QStringList stamps;
        const auto step = [&](char kind, int y) {
            QStringList points;
            for (int f = 0; f < count; ++f) {
                const int x = 15 + 40 * f;
                points << QStringLiteral("%1%2 %3 %4").arg(kind).arg(f).arg(x).arg(y);
                if (kind != 'r')
                    stamps << QStringLiteral("%1 %2").arg(x).arg(y);
            }
            fingers.send(points.join(u','));
        };
        step('p', 20);
        QCOMPARE(int(form->fingerStrokes().count()), count);
        for (int y = 25; y <= 60; y += 5)
            step('m', y);
        step('r', 60);
        QCOMPARE(int(form->fingerStrokes().count()), 0);
        QCOMPARE(form->state().pressed, 0);

        SurfaceWidget reference;
        reference.resize(surface->size());
        Module1 state = rainbowPen();
        FixedStartRandom random;
        StampContext ctx{state, reference, random};
        const double tpp = reference.twipsPerPixel();
        for (const QString& p : stamps) {
            const QStringList xy = p.split(u' ');
            penstamp(ctx, float((xy[0].toInt() + 0.5) * tpp), float((xy[1].toInt() + 0.5) * tpp));
        }
        const QImage drawn = surface->picture();
        QCOMPARE(drawn.size(), reference.picture().size());
        QVERIFY(drawn == reference.picture());
    }
};

QTEST_MAIN(TestFingers)
#include "tst_fingers.moc"
