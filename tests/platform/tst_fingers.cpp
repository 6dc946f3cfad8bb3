// Every finger on a touch screen draws a stroke of its own. Touch events
// enter Qt where a window system hands them over (QWindowSystemInterface),
// so they take Qt's own road to the real surface, with Qt's making of mouse
// events from unhandled touches on or off. The stamps are recorded call by
// call and drawn on the surface; both must be exactly those of the pen
// stamped once at each expected position, in order: a finger that also
// stamped through a mouse event made of it would add a stamp, and with the
// rainbow on would shift every colour after it.

#include "AppRig.h"
#include "RecordingSurface.h"
#include "SyntheticTouch.h"

#include "stroke/FingerStrokes.h"
#include "stroke/Pens.h"
#include "stroke/PointerInput.h"

#include <map>

namespace {

QStringList toQt(const std::vector<std::string>& lines)
{
    QStringList out;
    for (const auto& l : lines)
        out << QString::fromStdString(l);
    return out;
}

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

    // Steps, separated by ';': a touch event (Fingers::send), "cancel",
    // or the mouse: "D x y" left button down, "M x y" motion, "U x y" up.
    void everyFingerStampsOncePerEvent_data()
    {
        QTest::addColumn<bool>("qtMakesMice");  // Qt's mouse events for touches nobody takes
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QStringList>("stamps");  // pixels, in order
        QTest::addColumn<int>("fingersLeft");
        QTest::addColumn<int>("pressed");

        struct Row {
            const char* name;
            const char* steps;
            QStringList stamps;
            int fingersLeft;
            int pressed;
        };
        const Row rows[] = {
            {"two fingers down at once, moving, lifted in the order they came",
             "p1 20 20, p2 120 20; m1 24 22, m2 124 22; m1 28 24, m2 128 24; r1 28 24; r2 128 24",
             {"20 20", "120 20", "24 22", "124 22", "28 24", "128 24"}, 0, 0},
            {"two fingers lifted in the other order",
             "p1 20 20, p2 120 20; m2 124 22; m1 24 22; r2 124 22; m1 30 30; r1 30 30",
             {"20 20", "120 20", "124 22", "24 22", "30 30"}, 0, 0},
            {"two fingers down one after the other",
             "p5 20 60; m5 30 60; p8 120 60; m5 40 60, m8 130 60; r5 40 60, r8 130 60",
             {"20 60", "30 60", "120 60", "40 60", "130 60"}, 0, 0},
            {"points stamped in the order the event lists them",
             "p7 180 40, p2 10 40; m2 14 40, m7 176 40; m7 172 40, m2 18 40; r7 172 40, r2 18 40",
             {"180 40", "10 40", "14 40", "176 40", "172 40", "18 40"}, 0, 0},
            {"five fingers",
             "p1 10 10, p2 50 10, p3 90 10, p4 130 10, p5 170 10;"
             "m1 10 50, m2 50 50, m3 90 50, m4 130 50, m5 170 50;"
             "r1 10 50, r2 50 50, r3 90 50, r4 130 50, r5 170 50",
             {"10 10", "50 10", "90 10", "130 10", "170 10", "10 50", "50 50", "90 50", "130 50", "170 50"}, 0, 0},
            {"ten fingers",
             "p0 10 10, p1 30 10, p2 50 10, p3 70 10, p4 90 10, p5 110 10, p6 130 10, p7 150 10, p8 170 10, p9 190 10;"
             "m0 10 60, m1 30 60, m2 50 60, m3 70 60, m4 90 60, m5 110 60, m6 130 60, m7 150 60, m8 170 60, m9 190 60;"
             "m9 190 110, m8 170 110, m7 150 110, m6 130 110, m5 110 110, m4 90 110, m3 70 110, m2 50 110,"
             "m1 30 110, m0 10 110;"
             "r0 10 110, r1 30 110, r2 50 110, r3 70 110, r4 90 110, r5 110 110, r6 130 110, r7 150 110,"
             "r8 170 110, r9 190 110",
             {"10 10", "30 10", "50 10", "70 10", "90 10", "110 10", "130 10", "150 10", "170 10", "190 10",
              "10 60", "30 60", "50 60", "70 60", "90 60", "110 60", "130 60", "150 60", "170 60", "190 60",
              "190 110", "170 110", "150 110", "130 110", "110 110", "90 110", "70 110", "50 110", "30 110",
              "10 110"},
             0, 0},
            {"one finger lifted while the others move on",
             "p1 20 90, p2 70 90, p3 120 90; r2 70 90, m1 25 90, m3 125 90; m1 30 90, m3 130 90",
             {"20 90", "70 90", "120 90", "25 90", "125 90", "30 90", "130 90"}, 2, 0},
            {"a cancel during a stroke of three fingers ends them all",
             "p1 20 20, p2 70 20, p3 120 20; m2 75 25; cancel; p4 160 100; m4 165 100",
             {"20 20", "70 20", "120 20", "75 25", "160 100", "165 100"}, 1, 0},
            {"after a cancel the same fingers draw again",
             "p1 20 20, p2 70 20; cancel; p1 30 80, p2 90 80; m1 34 80, m2 94 80; r1 34 80, r2 94 80",
             {"20 20", "70 20", "30 80", "90 80", "34 80", "94 80"}, 0, 0},
            {"after a cancel fingers come down one after the other",
             "p1 20 20, p2 70 20; cancel; p3 30 80; p4 90 80; m3 34 80, m4 94 80; r3 34 80, r4 94 80",
             {"20 20", "70 20", "30 80", "90 80", "34 80", "94 80"}, 0, 0},
            {"a finger lifted and the same id down again while another is held",
             "p1 20 20; p2 70 20; r2 70 20; p2 90 90, m1 24 20; m2 94 90; r1 24 20; r2 94 90",
             {"20 20", "70 20", "90 90", "24 20", "94 90"}, 0, 0},
            {"three fingers down together while others draw, all drawing on",
             "p1 20 30, p2 40 30, p3 60 30; p4 80 30, p5 100 30, p6 120 30; m4 84 34, m5 104 34, m6 124 34;"
             "r4 84 34, r2 40 30; m5 108 38, m1 24 34; r1 24 34, r3 60 30, r5 108 38, r6 124 34",
             {"20 30", "40 30", "60 30", "80 30", "100 30", "120 30", "84 34", "104 34", "124 34", "108 38",
              "24 34"},
             0, 0},
            {"a finger held still stamps once while another moves",
             "p1 40 40; p2 100 40; m2 104 44; m2 108 48; m2 112 52",
             {"40 40", "100 40", "104 44", "108 48", "112 52"}, 2, 0},
            {"a finger with the mouse held, the finger lifted first",
             "D 150 100; p1 20 20; M 154 100; m1 24 20; r1 24 20; M 158 100; U 158 100",
             {"150 100", "20 20", "154 100", "24 20", "158 100"}, 0, 0},
            {"a finger with the mouse held, the mouse released first",
             "p1 20 20; D 150 100; U 150 100; m1 24 20; M 160 110; m1 28 20",
             {"20 20", "150 100", "24 20", "28 20"}, 1, 0},
            {"the mouse's stroke outlives a cancel of the fingers",
             "D 150 100; p1 20 20; cancel; M 154 104",
             {"150 100", "20 20", "154 104"}, 0, 1},
        };
        for (bool qtMakesMice : {true, false})
            for (const Row& row : rows)
                QTest::addRow("%s, Qt's mouse from touch %s", row.name, qtMakesMice ? "on" : "off")
                    << qtMakesMice << QString::fromUtf8(row.steps) << row.stamps << row.fingersLeft << row.pressed;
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
        static QPointingDevice* const tablet = [] {
            auto* d = new QPointingDevice(QStringLiteral("test stylus"), 4242, QInputDevice::DeviceType::Stylus,
                                          QPointingDevice::PointerType::Pen,
                                          QInputDevice::Capability::Position | QInputDevice::Capability::Pressure,
                                          1, 3);
            QWindowSystemInterface::registerInputDevice(d);
            return d;
        }();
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
