// Fuzzes the real main window: Form1 and its SurfaceWidget under Qt's
// offscreen platform, fed pointer events through the window system
// interface (so Qt's own grab and double-click handling run), fingers on a
// touch screen the same way (random point ids pressed, moved, lifted and
// cancelled, several in one event, with Qt's mouse from touch on), menu
// choices through the real actions, resizes, minimising, and About box
// cycles closed by OK or by the close box. After each event: at most one
// About box, a picture that kept every pixel a resize or a minimise could
// keep, and no finger's stroke outliving its release or a cancel; touch
// events never start or end the mouse's stroke. After each input, no
// top-level window left behind.

#include "ByteReader.h"

#include "app/Form1.h"
#include "app/MenuTable.h"
#include "app/form2.h"
#include "services/SurfaceWidget.h"
#include "tests/support/SyntheticTouch.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <cstdlib>
#include <cstring>

namespace {

// Window sizes a resize may ask for, in logical pixels a side: past the
// kept picture's bound (Picture::CeilingPerSide; the offscreen
// desktop is smaller).
constexpr int kLargestSide = Picture::CeilingPerSide + 904;
constexpr int kMaxEvents = 120;

constexpr Qt::MouseButton kButtons[] = {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton};
// Touch point ids are drawn from 0..kFingerIds-1: more than the device's
// ten, so ids come back after their release and an event may name more
// fingers than the screen reports.
constexpr int kFingerIds = 12;

[[noreturn]] void fail(const char* rule)
{
    std::fprintf(stderr, "broken: %s\n", rule);
    std::abort();
}

QString qs(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

int liveAboutBoxes()
{
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        n += qobject_cast<form2*>(w) != nullptr;
    return n;
}

void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A point of the main window, given relative to the surface, reaching well
// past its edges (a drag held outside the window).
QPoint windowPoint(ByteReader& in, Form1& form)
{
    const QWidget* surface = form.surface();
    const int x = int(in.u16() % (surface->width() + 601)) - 300;
    const int y = int(in.u16() % (surface->height() + 601)) - 300;
    return surface->mapTo(&form, QPoint(x, y));
}

// Every pixel both pictures show inside the kept picture's bound must be
// the same.
void expectKept(const QImage& before, const QImage& after, const Picture::Size& bound, const char* rule)
{
    const int w = std::min({before.width(), after.width(), bound.width});
    const int h = std::min({before.height(), after.height(), bound.height});
    for (int y = 0; y < h; ++y)
        if (std::memcmp(before.constScanLine(y), after.constScanLine(y), std::size_t(w) * 4) != 0)
            fail(rule);
}

// Counts over a whole run, printed at its end when MOFU_FUZZ_STATS is set:
// how much touch the fuzzer sent and how often the finger rule met strokes
// under way (a check that never meets one finds nothing).
struct TouchStats {
    unsigned long long events = 0, pressed = 0, moved = 0, lifted = 0, cancels = 0;
    unsigned long long checksWithStrokes = 0, mostStrokes = 0;

    static TouchStats& instance()
    {
        static TouchStats* stats = [] {
            auto* s = new TouchStats;
            if (std::getenv("MOFU_FUZZ_STATS"))
                std::atexit([] {
                    const TouchStats& t = instance();
                    std::fprintf(stderr,
                                 "touch stats: events %llu, points pressed %llu, moved %llu, lifted %llu, "
                                 "cancels %llu; finger rule checked with strokes under way %llu times, "
                                 "at most %llu at once\n",
                                 t.events, t.pressed, t.moved, t.lifted, t.cancels, t.checksWithStrokes,
                                 t.mostStrokes);
                });
            return s;
        }();
        return *stats;
    }
};

// The fingers on the screen as the fuzzer moved them: which ids are down
// and where, in global coordinates. Every event names each finger down,
// the ones not moved as held still, as a touch screen's driver does.
class FingerScript {
public:
    // One touch event: one to three fingers, each pressed (an id not down)
    // or moved or lifted (an id down), at random points. Each finger is
    // named by a byte that picks one of those down (when any is, 3 in 4) or
    // else by any id.
    void touch(ByteReader& in, Form1& form)
    {
        QList<QWindowSystemInterface::TouchPoint> points;
        std::map<int, QPointF> named;
        for (std::size_t n = 1 + in.pick(3); n > 0; --n) {
            // Mostly a finger already down, so strokes move and lift.
            const int id = !down_.empty() && in.pick(4) != 0 ? std::next(down_.begin(), long(in.pick(down_.size())))->first
                                                              : int(in.pick(kFingerIds));
            if (named.count(id))
                continue;
            const QPointF at = form.mapToGlobal(QPointF(windowPoint(in, form)));
            QEventPoint::State state = QEventPoint::Pressed;
            if (down_.count(id))
                state = in.pick(2) ? QEventPoint::Updated : QEventPoint::Released;
            points << touchPoint(id, state, at);
            named[id] = at;
            TouchStats& stats = TouchStats::instance();
            (state == QEventPoint::Pressed ? stats.pressed : state == QEventPoint::Updated ? stats.moved : stats.lifted)++;
            if (state == QEventPoint::Released)
                down_.erase(id);
            else
                down_[id] = at;
        }
        for (const auto& [id, at] : down_)
            if (!named.count(id))
                points << touchPoint(id, QEventPoint::Stationary, at);
        QWindowSystemInterface::handleTouchEvent(form.windowHandle(), touchScreen(), points);
        QWindowSystemInterface::flushWindowSystemEvents();
        ++TouchStats::instance().events;
    }

    void cancel(Form1& form)
    {
        ++TouchStats::instance().cancels;
        down_.clear();
        QWindowSystemInterface::handleTouchCancelEvent(form.windowHandle(), touchScreen());
        QWindowSystemInterface::flushWindowSystemEvents();
    }

    // Every id down and then lifted, so Qt's record of the screen (which
    // keeps cancelled points until their id is used again) starts the next
    // input empty.
    void liftAll(Form1& form)
    {
        QList<QWindowSystemInterface::TouchPoint> pressed, lifted;
        const QPointF at = form.mapToGlobal(QPointF(0, 0));
        for (int id = 0; id < kFingerIds; ++id) {
            pressed << touchPoint(id, down_.count(id) ? QEventPoint::Stationary : QEventPoint::Pressed, at);
            lifted << touchPoint(id, QEventPoint::Released, at);
        }
        QWindowSystemInterface::handleTouchEvent(form.windowHandle(), touchScreen(), pressed);
        QWindowSystemInterface::handleTouchEvent(form.windowHandle(), touchScreen(), lifted);
        QWindowSystemInterface::flushWindowSystemEvents();
        down_.clear();
    }

    bool isDown(int id) const { return down_.count(id) != 0; }

private:
    std::map<int, QPointF> down_;
};

// A finger's stroke lasts no longer than the finger is down: lifted or
// cancelled, its id is out of the table.
void expectNoStrokeOutlivesItsFinger(const Form1& form, const FingerScript& fingers)
{
    const std::size_t strokes = form.fingerStrokes().count();
    TouchStats& stats = TouchStats::instance();
    stats.checksWithStrokes += strokes > 0;
    stats.mostStrokes = std::max<unsigned long long>(stats.mostStrokes, strokes);
    for (int id = 0; id < kFingerIds; ++id)
        if (form.fingerStrokes().holds(id) && !fingers.isDown(id))
            fail("a finger's stroke outlived its release or a cancel");
    if (form.fingerStrokes().count() > std::size_t(kFingerIds))
        fail("the finger table holds ids no finger has");
}

void aboutCycle(ByteReader& in, Form1& form, QAction* about)
{
    switch (in.pick(3)) {
    case 0: about->trigger(); break; // opens it, or brings the open one to the front
    case 1:
        if (form2* box = form.aboutBox())
            QTest::mouseClick(box->Command1, Qt::LeftButton);
        break;
    default:
        if (form2* box = form.aboutBox())
            box->windowHandle()->close(); // what the title bar's close box asks for
        break;
    }
    settle();
    if (liveAboutBoxes() > 1)
        fail("two About boxes at once");
}

void runInput(ByteReader& in)
{
    auto* form = new Form1;
    form->show();
    settle();
    QWindow* window = form->windowHandle();
    QAction* about = form->findChild<QAction*>(qs("about"));
    FingerScript fingers;

    for (int n = 0; n < kMaxEvents && !in.empty(); ++n) {
        const Qt::MouseButton button = kButtons[in.pick(std::size(kButtons))];
        // Kinds 0 to 7 keep the numbers the seed inputs were written with.
        switch (in.pick(10)) {
        case 0: QTest::mousePress(window, button, {}, windowPoint(in, *form)); break;
        case 1:
        case 2: QTest::mouseMove(window, windowPoint(in, *form)); break;
        case 3: QTest::mouseRelease(window, button, {}, windowPoint(in, *form)); break;
        case 4: QTest::mouseDClick(window, button, {}, windowPoint(in, *form)); break;
        case 5: {
            const MenuRow& row = kMenuItems[in.pick(kMenuItemCount)];
            if (row.group == ItemGroup::About)
                aboutCycle(in, *form, about);
            else
                form->findChild<QAction*>(qs(row.name))->trigger();
            break;
        }
        case 6: {
            const QImage before = form->surface()->picture();
            form->resize(in.u16() % (kLargestSide + 1), in.u16() % (kLargestSide + 1));
            settle();
            expectKept(before, form->surface()->picture(), form->surface()->keptPicture().bound(), "a resize changed the picture");
            break;
        }
        case 8:
        case 9: {
            const std::int16_t pressed = form->state().pressed;
            if (in.pick(8) == 0)
                fingers.cancel(*form);
            else
                fingers.touch(in, *form);
            if (form->state().pressed != pressed)
                fail("a touch event started or ended the mouse's stroke");
            break;
        }
        default: {
            const QImage before = form->surface()->picture();
            form->showMinimized();
            settle();
            form->showNormal();
            settle();
            expectKept(before, form->surface()->picture(), form->surface()->keptPicture().bound(), "minimising changed the picture");
            break;
        }
        }
        settle();
        expectNoStrokeOutlivesItsFinger(*form, fingers);
    }
    fingers.liftAll(*form);
    if (form2* box = form->aboutBox())
        box->close();
    delete form;
    settle();
    if (!QApplication::topLevelWidgets().isEmpty())
        fail("a top-level window outlived the main window");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char*** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Lives for the whole process and is never destroyed: as a static it
    // would be torn down among libFuzzer's exit handlers, after pieces of Qt
    // it owns. Qt sees the program name only, not the fuzzer's options.
    static int qtArgc = 1;
    static char* qtArgv[] = {(*argv)[0], nullptr};
    static QApplication* app = new QApplication(qtArgc, qtArgv);
    Q_UNUSED(app);
    // Only Qt's critical messages are shown: QTest warns of every event past
    // the window's edge, which the drags mean, and the offscreen platform of
    // every window manager request it ignores, thousands a minute.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtCriticalMsg || type == QtFatalMsg)
            std::fprintf(stderr, "%s\n", qPrintable(message));
    });
    QCoreApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, false);
    touchScreen();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ByteReader in(data, size);
    runInput(in);
    return 0;
}
