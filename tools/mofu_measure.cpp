// Measures the real program in process: the main window and its surface,
// driven by pointer events through the window system interface and by the
// real menu actions, exactly as the program runs (nothing here changes its
// behaviour). Prints figures as "name: value" lines; tools/*.sh run it.
//
//   mofu_measure pointer-soak EVENTS   every pen, colour and magic mode
//   mofu_measure about-cycles CYCLES   the About box opened and closed
//   mofu_measure replay                fixed scripts, the mouse's and ten
//                                      fingers'; prints the pictures' hashes

#include "ProcessFigures.h"

#include "app/Form1.h"
#include "app/MenuTable.h"
#include "app/form2.h"
#include "services/SurfaceWidget.h"
#include "tests/support/SyntheticTouch.h"

#include <QAction>
#include <QApplication>
#include <QCryptographicHash>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

QString qs(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

std::unique_ptr<Form1> shownForm1()
{
    auto form = std::make_unique<Form1>();
    form->show();
    if (!QTest::qWaitForWindowExposed(form.get()))
        std::fprintf(stderr, "the main window was never exposed\n");
    return form;
}

std::vector<QAction*> groupActions(const Form1& form, ItemGroup group)
{
    std::vector<QAction*> out;
    for (const MenuRow& row : kMenuItems)
        if (row.group == group)
            out.push_back(form.findChild<QAction*>(qs(row.name)));
    return out;
}

// Every combination of pen, colour (the rainbow included) and magic mode,
// one after another, each held for a stroke of `strokeLength` events.
class SettingsCycle {
public:
    explicit SettingsCycle(const Form1& form)
        : pens_(groupActions(form, ItemGroup::Pen)), colours_(groupActions(form, ItemGroup::Colour)),
          modes_(groupActions(form, ItemGroup::Magic))
    {
    }

    void choose(long n) const
    {
        const std::size_t k = std::size_t(n);
        pens_[k % pens_.size()]->trigger();
        colours_[k / pens_.size() % colours_.size()]->trigger();
        modes_[k / pens_.size() / colours_.size() % modes_.size()]->trigger();
    }

    long combinations() const { return long(pens_.size() * colours_.size() * modes_.size()); }

private:
    std::vector<QAction*> pens_, colours_, modes_;
};

// A point of the main window on a slow Lissajous figure over the surface,
// reaching 40 pixels past its edges, as a child's wide drags do.
QPoint pathPoint(const Form1& form, long n)
{
    const SurfaceWidget* surface = form.surface();
    const double halfW = surface->width() / 2.0, halfH = surface->height() / 2.0;
    const QPoint local(int(halfW + (halfW + 40) * std::sin(n * 0.0131)),
                       int(halfH + (halfH + 40) * std::sin(n * 0.0173 + 1)));
    return surface->mapTo(&form, local);
}

// Strokes of `strokeLength` events, every one a press or a motion; the
// settings change between strokes. `atEvent` is called after each event.
template <class AtEvent>
void drawStrokes(Form1& form, long events, long strokeLength, AtEvent atEvent)
{
    QWindow* window = form.windowHandle();
    const SettingsCycle settings(form);
    for (long n = 0; n < events; ++n) {
        const QPoint at = pathPoint(form, n);
        if (n % strokeLength == 0) {
            if (n > 0)
                QTest::mouseRelease(window, Qt::LeftButton, {}, at);
            settings.choose(n / strokeLength);
            QTest::mousePress(window, Qt::LeftButton, {}, at);
        } else {
            QTest::mouseMove(window, at);
        }
        atEvent(n);
    }
    QTest::mouseRelease(window, Qt::LeftButton, {}, pathPoint(form, events));
}

// Ten fingers on a touch screen, each on a Lissajous figure of its own; each
// touch event moves every finger down, in an order that turns from event to
// event. Finger f lifts every 23 + 7f events and comes down again at the
// next; every 157th event the system cancels the touches and all ten come
// down at the next. The settings change every 200 events.
void drawFingerStrokes(Form1& form, long events)
{
    constexpr int Fingers = 10;
    QWindow* window = form.windowHandle();
    const SettingsCycle settings(form);
    bool down[Fingers] = {};
    for (long n = 0; n < events; ++n) {
        if (n % 200 == 0)
            settings.choose(n / 200);
        if (n % 157 == 156) {
            QWindowSystemInterface::handleTouchCancelEvent(window, touchScreen());
            std::fill(std::begin(down), std::end(down), false);
            continue;
        }
        QList<QWindowSystemInterface::TouchPoint> points;
        for (int k = 0; k < Fingers; ++k) {
            const int f = int((k + n) % Fingers);
            const QPointF at = form.mapToGlobal(QPointF(pathPoint(form, n * 3 + f * 211)));
            QEventPoint::State state = QEventPoint::Updated;
            if (!down[f])
                state = QEventPoint::Pressed, down[f] = true;
            else if (n % (23 + 7 * f) == 0)
                state = QEventPoint::Released, down[f] = false;
            points << touchPoint(f, state, at);
        }
        QWindowSystemInterface::handleTouchEvent(window, touchScreen(), points);
    }
    QList<QWindowSystemInterface::TouchPoint> lifted;
    for (int f = 0; f < Fingers; ++f)
        if (down[f])
            lifted << touchPoint(f, QEventPoint::Released, form.mapToGlobal(QPointF(0, 0)));
    if (!lifted.isEmpty())
        QWindowSystemInterface::handleTouchEvent(window, touchScreen(), lifted);
    QWindowSystemInterface::flushWindowSystemEvents();
}

void print(const char* name, long long value)
{
    std::printf("%s: %lld\n", name, value);
    std::fflush(stdout);
}

int pointerSoak(long events)
{
    auto form = shownForm1();
    const long warmUp = events / 10;
    long rssWarm = 0;
    std::size_t heapWarm = 0;
    drawStrokes(*form, events, 200, [&](long n) {
        if (n + 1 == warmUp) {
            rssWarm = figures::residentKiB();
            heapWarm = figures::heapInUse();
        }
    });
    QCoreApplication::processEvents();
    print("events", events);
    print("settings combinations", SettingsCycle(*form).combinations());
    print("rss after warm-up KiB", rssWarm);
    print("rss at end KiB", figures::residentKiB());
    print("heap in use after warm-up bytes", (long long)heapWarm);
    print("heap in use at end bytes", (long long)figures::heapInUse());
    return 0;
}

// Opens the About box with the real command and closes it the way a user
// does: its OK button or the title bar's close box.
void aboutCycle(Form1& form, QAction* about, bool byOk)
{
    about->trigger();
    form2* box = form.aboutBox();
    if (!box || !QTest::qWaitForWindowExposed(box))
        std::fprintf(stderr, "the About box did not show\n");
    if (byOk)
        QTest::mouseClick(box->Command1, Qt::LeftButton);
    else
        box->windowHandle()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

int aboutCycles(long cycles)
{
    figures::countQObjects();
    auto form = shownForm1();
    QAction* about = form->findChild<QAction*>(qs("about"));
    const long warmUp = 50;
    long objectsWarm = 0, topLevelsWarm = 0, rssWarm = 0;
    std::size_t heapWarm = 0;
    for (long n = 0; n < warmUp + cycles; ++n) {
        aboutCycle(*form, about, n % 2 == 0);
        if (n + 1 == warmUp) {
            objectsWarm = figures::liveQObjects();
            topLevelsWarm = figures::topLevelWidgets();
            rssWarm = figures::residentKiB();
            heapWarm = figures::heapInUse();
        }
    }
    print("cycles after warm-up", cycles);
    print("About box open at end", form->aboutBox() != nullptr);
    print("live QObjects after warm-up", objectsWarm);
    print("live QObjects at end", figures::liveQObjects());
    print("top-level widgets after warm-up", topLevelsWarm);
    print("top-level widgets at end", figures::topLevelWidgets());
    print("rss after warm-up KiB", rssWarm);
    print("rss at end KiB", figures::residentKiB());
    print("heap in use after warm-up bytes", (long long)heapWarm);
    print("heap in use at end bytes", (long long)figures::heapInUse());
    return 0;
}

void printPicture(const char* name, const Form1& form)
{
    const QImage picture = form.surface()->picture();
    // Hashed as R, G, B, A bytes, a format whose bytes are in the same order
    // on every machine: the surface's own 32-bit pixels are not, so hashing
    // them would make a big-endian machine's hash differ for the same picture.
    const QImage bytes = picture.convertToFormat(QImage::Format_RGBA8888);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (int row = 0; row < bytes.height(); ++row)
        hash.addData(QByteArrayView(reinterpret_cast<const char*>(bytes.constScanLine(row)),
                                    qsizetype(bytes.width()) * 4));
    long drawn = 0;
    for (int row = 0; row < picture.height(); ++row)
        for (int column = 0; column < picture.width(); ++column)
            drawn += picture.pixel(column, row) != qRgb(0, 0, 0);
    std::printf("%s: %dx%d, %ld pixels not black\n", name, picture.width(), picture.height(), drawn);
    std::printf("%s sha256: %s\n", name, hash.result().toHex().constData());
}

// The replay's surface, whatever the menu bar's height: that depends on the
// fonts the system has, and the picture must not.
constexpr QSize ReplaySurface(700, 482);

void resizeSurface(Form1& form, QSize surface)
{
    form.resize(surface);
    QCoreApplication::processEvents();
    form.resize(form.size() + surface - form.surface()->size());
    QCoreApplication::processEvents();
    if (form.surface()->size() != surface)
        std::fprintf(stderr, "the surface is %dx%d, not %dx%d\n", form.surface()->width(),
                     form.surface()->height(), surface.width(), surface.height());
}

// Every pen in every colour and mode, the random pens and the rainbow
// included, drawn by the mouse; then the same by ten fingers at once, in a
// main window of its own (so its random sequence starts afresh). The hashes
// of both visible pictures.
int replay()
{
    {
        auto form = shownForm1();
        resizeSurface(*form, ReplaySurface);
        const SettingsCycle settings(*form);
        drawStrokes(*form, settings.combinations() * 40, 40, [](long) {});
        QCoreApplication::processEvents();
        printPicture("picture", *form);
    }
    {
        auto form = shownForm1();
        resizeSurface(*form, ReplaySurface);
        drawFingerStrokes(*form, SettingsCycle(*form).combinations() * 20);
        QCoreApplication::processEvents();
        printPicture("fingers picture", *form);
    }
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    QApplication app(qtArgc, qtArgv);
    QCoreApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, false);
    // Only Qt's critical messages are shown: QTest warns of every event past
    // the window's edge, which the drags mean, and the offscreen platform of
    // every window manager request it ignores.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtCriticalMsg || type == QtFatalMsg)
            std::fprintf(stderr, "%s\n", qPrintable(message));
    });

    const char* what = argc > 1 ? argv[1] : "";
    const long count = argc > 2 ? std::atol(argv[2]) : 0;
    if (std::strcmp(what, "pointer-soak") == 0 && count > 0)
        return pointerSoak(count);
    if (std::strcmp(what, "about-cycles") == 0 && count > 0)
        return aboutCycles(count);
    if (std::strcmp(what, "replay") == 0)
        return replay();
    std::fprintf(stderr, "usage: %s pointer-soak EVENTS | about-cycles CYCLES | replay\n", argv[0]);
    return 2;
}
