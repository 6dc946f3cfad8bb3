#include "services/SurfaceWidget.h"
#include "services/x11/X11Edges.h"
#include "services/wayland/WaylandPresenter.h"
#include "services/x11/X11Presenter.h"

#include <QAbstractEventDispatcher>
#include <QGuiApplication>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>
#include <qpa/qplatformscreen.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr double TwipsPerInch = 1440;
constexpr QSizeF StartSizeTwips(6780, 3990);

QRgb toRgb(Color color)
{
    return qRgb(color & 0xff, color >> 8 & 0xff, color >> 16 & 0xff);
}

QImage blackImage(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    return image;
}

// Raw row copies: a QPainter would scale by the device pixel ratio.
void copyTopLeft(const QImage& from, QImage& to)
{
    const int columns = std::min(from.width(), to.width());
    const int rows = std::min(from.height(), to.height());
    for (int row = 0; row < rows; ++row)
        std::memcpy(to.scanLine(row), from.constScanLine(row), std::size_t(columns) * sizeof(QRgb));
}

} // namespace

SurfaceWidget::SurfaceWidget(QWidget* parent)
    : QWidget(parent)
{
    // Old pixels stay valid on resize and every paint covers its region.
    setAttribute(Qt::WA_StaticContents);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The surface takes every pointer event itself, so none need offering
    // to the window around it: without this, each motion also builds and
    // sends a hover event to the main window (QMainWindow asks for hover
    // events), a cost per event that shows nothing.
    setAttribute(Qt::WA_NoMousePropagation);
    // Every finger on a touch screen draws (FingerEvents): the surface takes
    // the touch events itself instead of Qt's mouse made of the first finger.
    setAttribute(Qt::WA_AcceptTouchEvents);
    // On X11 the surface is a window of its own that it paints itself
    // (X11Presenter), with no backing store or QPainter in between.
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        setAttribute(Qt::WA_NativeWindow);
        setAttribute(Qt::WA_PaintOnScreen);
        setAttribute(Qt::WA_NoSystemBackground);
    }
    onWayland_ = QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
    // Shapes are shown when the event loop has run out of events to hand
    // over and may sleep; the timer only serves loops that never sleep.
    connect(QAbstractEventDispatcher::instance(thread()), &QAbstractEventDispatcher::aboutToBlock, this,
            &SurfaceWidget::presentGathered);
    presentTimer_.setSingleShot(true);
    presentTimer_.setTimerType(Qt::PreciseTimer);
    connect(&presentTimer_, &QTimer::timeout, this, [this] {
        if (touched_.isEmpty())
            return;
        const Presenters presenters = currentPresenters();
        if (!waitForBudget(presenters))
            presentTouched(presenters);
    });
    clock_.start();
    imageAllocator = blackImage;
    // The scale only: the image waits for the first show or shape, since a
    // widget's size before it is shown is a default, not the window's.
    twipsPerPixel_ = TwipsPerInch / logicalDpiX();
    imageBound_ = desktopBound().expandedTo(QSize(ImageCeilingPerSide, ImageCeilingPerSide));
}

SurfaceWidget::~SurfaceWidget() = default;

double SurfaceWidget::twipsPerPixel() const
{
    return twipsPerPixel_;
}

QSize SurfaceWidget::sizeHint() const
{
    return (StartSizeTwips / twipsPerPixel()).toSize();
}

float SurfaceWidget::ScaleWidth() const
{
    return float(width() * twipsPerPixel_);
}

float SurfaceWidget::ScaleHeight() const
{
    return float(height() * twipsPerPixel_);
}

void SurfaceWidget::FillColor(Color color)
{
    fill_ = toRgb(color);
}

// Circles and boxes show their fill: the program keeps the outline colour
// equal to it, and a one-pixel outline of the same colour adds nothing.
void SurfaceWidget::Circle(float x, float y, float radius, Color)
{
    keepMetricsCurrent();
    const TwipFrame f = frame();
    repaintTouched(raster::fillDisc(target_, f.x(x), f.y(y), f.length(radius), fill_));
}

void SurfaceWidget::Line(float x1, float y1, float x2, float y2, Color color)
{
    keepMetricsCurrent();
    const TwipFrame f = frame();
    repaintTouched(raster::drawSegment(target_, f.x(x1), f.y(y1), f.x(x2), f.y(y2), toRgb(color)));
}

void SurfaceWidget::LineBox(float x1, float y1, float x2, float y2, Color)
{
    keepMetricsCurrent();
    const TwipFrame f = frame();
    repaintTouched(raster::fillBox(target_, f.x(x1), f.y(y1), f.x(x2), f.y(y2), fill_));
}

QImage SurfaceWidget::picture() const
{
    const qreal ratio = devicePixelRatio();
    QImage visible = blackImage(QSize(int(std::ceil(width() * ratio)), int(std::ceil(height() * ratio))));
    copyTopLeft(image_, visible);
    visible.setDevicePixelRatio(ratio);
    return visible;
}

void SurfaceWidget::refreshMetrics()
{
    twipsPerPixel_ = TwipsPerInch / logicalDpiX();
    ratio_ = devicePixelRatio();
    logicalSize_ = size();
    deviceSize_ = QSize(int(std::ceil(width() * ratio_)), int(std::ceil(height() * ratio_)));
    if (const QScreen* s = screen(); s && s->refreshRate() >= 1)
        frameNs_ = qint64(1e9 / s->refreshRate());
    presentBudget_.setWindow(frameNs_);
    imageBound_ = desktopBound().expandedTo(QSize(ImageCeilingPerSide, ImageCeilingPerSide));
    growImageToCover();
    target_ = {reinterpret_cast<std::uint32_t*>(image_.bits()), image_.width(), image_.height(),
               image_.bytesPerLine() / qsizetype(sizeof(QRgb)), {0, 0, deviceSize_.width(), deviceSize_.height()}};
}

// Grow only: a shrink keeps the pixels it hides, so they come back when the
// window grows again; area never shown before starts black. Never past the
// bound, and never by giving up the old image: if the new one cannot be
// had, the old one stays and the next resize tries again.
void SurfaceWidget::growImageToCover()
{
    const QSize needed = deviceSize_.boundedTo(imageBound_);
    if (needed.width() > image_.width() || needed.height() > image_.height()) {
        QImage grown = imageAllocator(needed.expandedTo(image_.size()));
        if (!grown.isNull()) {
            copyTopLeft(image_, grown);
            image_ = std::move(grown);
        }
    }
    image_.setDevicePixelRatio(ratio_);
}

// The virtual desktop in the widget's logical coordinates; all of the
// widget when it has no screen.
QRect SurfaceWidget::onDesktop() const
{
    const QScreen* here = screen();
    if (!here)
        return rect();
    const QRect desktop = here->virtualGeometry();
    return QRect(mapFromGlobal(desktop.topLeft()), desktop.size());
}

// The virtual desktop in device pixels: its extent in logical pixels times
// the largest device pixel ratio of its screens, so no screen's share is
// undercounted. Empty when the widget has no screen.
QSize SurfaceWidget::desktopBound() const
{
    const QScreen* here = screen();
    if (!here)
        return {};
    qreal ratio = 1;
    for (const QScreen* s : here->virtualSiblings())
        ratio = std::max(ratio, s->devicePixelRatio());
    const QSize logical = here->virtualGeometry().size();
    return QSize(int(std::ceil(logical.width() * ratio)), int(std::ceil(logical.height() * ratio)));
}

TwipFrame SurfaceWidget::frame() const
{
    return {ScaleWidth(), ScaleHeight(), twipsPerPixel_ / ratio_};
}

// The rectangle is shown with the other shapes the pending events draw: when
// the event loop has handed over every event it holds and is about to wait
// for more (aboutToBlock), whatever the events drew goes out in one write.
// A single motion is thus on screen before the program sleeps again, and a
// burst that queued up while the program was busy costs one write per pass
// of the loop, not one per shape. Nothing is armed or posted per shape: the
// loop announces that it may sleep on every pass anyway. Input faster than
// about twice the display's rate comes a pass at a time, though, and the
// frames beyond three per display frame wait (waitForBudget).
//
// Where Qt paints the surface (X11 visuals the presenter cannot write, and
// Wayland at a scale that is not a whole number), each present costs a
// paint and, on Wayland, a copy of the whole window into a fresh buffer
// before the commit. There the shapes are
// shown at once only when a frame has passed since the last present, and
// otherwise when the frame is over: a lone stroke shows at once and a drag
// costs one commit per frame, as the compositor shows no more than that.
//
// A loop that processes events without ever waiting (QTest::qWait, or a
// busy caller of processEvents) never announces it, so the first shape
// after a present also arms a timer that shows it at the latest a frame
// later; while the loop keeps sleeping the timer finds nothing to do.
void SurfaceWidget::repaintTouched(const raster::PixelRect& touched)
{
    if (touched.isEmpty())
        return;
    touched_.add(touched);
    if (!presentTimer_.isActive())
        presentTimer_.start(int((frameNs_ + 999'999) / 1'000'000));
}

void SurfaceWidget::presentGathered()
{
    if (touched_.isEmpty())
        return;
    const Presenters presenters = currentPresenters();
    if (!presenters.own() && clock_.nsecsElapsed() - lastPresentNs_ < frameNs_)
        return;  // the frame's timer shows it
    if (!waitForBudget(presenters))
        presentTouched(presenters);
}

SurfaceWidget::Presenters SurfaceWidget::currentPresenters()
{
    X11Presenter* x11 = ownWindowPresenter();
    return {x11, x11 ? nullptr : ownSurfacePresenter()};
}

// A frame the surface shows itself wakes the window system for it (the X
// server for its PutImage; on Wayland the compositor, and its answer wakes
// Qt's threads): past the budget of three frames per display frame
// (PresentBudget), the shapes wait for it to refill. Where Qt paints, the
// frame clock paces.
bool SurfaceWidget::waitForBudget(const Presenters& presenters)
{
    if (!presenters.own())
        return false;
    const qint64 wait = presentBudget_.waitFrom(clock_.nsecsElapsed());
    if (wait <= 0)
        return false;
    const int ms = int((wait + 999'999) / 1'000'000);
    if (!presentTimer_.isActive() || presentTimer_.remainingTime() > ms)
        presentTimer_.start(ms);
    return true;
}

// The logical region is built only for someone who asked for it (a test, or
// Qt's own painting): on X11 and Wayland the rectangles go to the window as
// they are.
void SurfaceWidget::presentTouched(const Presenters& presenters)
{
    static const QMetaMethod presentedSignal = QMetaMethod::fromSignal(&SurfaceWidget::presented);
    X11Presenter* x11 = presenters.x11;
    WaylandPresenter* wayland = presenters.wayland;
    const bool ownWay = presenters.own();
    if (ownWay) {
        presentRects_.clear();
        for (const raster::PixelRect& r : touched_)
            presentRects_.emplace_back(r.left, r.top, r.right - r.left, r.bottom - r.top);
    }
    if (x11) {
        x11->put(image_, presentRects_);
    } else if (wayland && !wayland->put(image_, presentRects_)) {
        // The compositor holds every buffer: offered again a frame later.
        presentTimer_.start(int((frameNs_ + 999'999) / 1'000'000));
        return;
    }
    lastPresentNs_ = clock_.nsecsElapsed();
    if (ownWay)
        presentBudget_.spend(lastPresentNs_);
    if (!ownWay || isSignalConnected(presentedSignal)) {
        QRegion region;
        for (const raster::PixelRect& r : touched_)
            region += logicalRect(r);
        if (!ownWay)
            update(region);
        emit presented(region);
    }
    touched_.clear();
}

QPaintEngine* SurfaceWidget::paintEngine() const
{
    return testAttribute(Qt::WA_PaintOnScreen) ? nullptr : QWidget::paintEngine();
}

// Made again whenever Qt gives the widget a new window. When the window
// cannot take the image's pixels, Qt paints from then on.
X11Presenter* SurfaceWidget::ownWindowPresenter()
{
    // A widget not yet shown has no window, and shows its picture when it
    // gets one.
    if (!testAttribute(Qt::WA_PaintOnScreen) || !internalWinId())
        return nullptr;
    const auto window = std::uint32_t(internalWinId());
    if (!x11_ || x11_->window() != window) {
        x11_.reset();
        const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        x11_ = X11Presenter::create(x11 ? x11->connection() : nullptr, window);
        if (!x11_) {
            setAttribute(Qt::WA_PaintOnScreen, false);
            update();
        }
    }
    return x11_.get();
}

// Made when the main window's surface is there to carry it, again whenever
// Qt gives the window a new surface (after a hide), and placed over the
// widget on every frame, which costs a few comparisons when nothing moved.
// Qt's painting stays underneath, so a frame shown either way is seen.
WaylandPresenter* SurfaceWidget::ownSurfacePresenter()
{
    if (!onWayland_)
        return nullptr;
    QWindow* top = window()->windowHandle();
    if (!wayland_) {
        // A whole number of device pixels per surface unit: the compositor
        // scales buffers by integers only, and Qt's own scale factor
        // (QT_SCALE_FACTOR) would put the widget elsewhere on the surface.
        const qreal scale = top && top->screen() ? top->screen()->handle()->devicePixelRatio() : 0;
        if (!isVisible() || !top || !top->isExposed() || ratio_ != scale || scale != std::floor(scale))
            return nullptr;
        QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
        wayland_ = WaylandPresenter::create(
            static_cast<wl_display*>(native->nativeResourceForIntegration("wl_display")),
            static_cast<wl_surface*>(native->nativeResourceForWindow("surface", top)));
        if (!wayland_) {
            onWayland_ = false;  // Qt paints from now on
            return nullptr;
        }
    }
    const int scale = int(ratio_);
    const QMargins frame = top->frameMargins();
    const QSize covered = deviceSize_.boundedTo(imageBound_);
    wayland_->place(mapTo(window(), QPoint()) + QPoint(frame.left(), frame.top()),
                    QSize(covered.width() / scale * scale, covered.height() / scale * scale), scale);
    return wayland_.get();
}

// Logical rectangles to the device pixels they cover on the window.
std::vector<QRect> SurfaceWidget::deviceRects(const QRegion& logical) const
{
    std::vector<QRect> out;
    for (const QRect& r : logical) {
        const QPoint topLeft(int(std::floor(r.left() * ratio_)), int(std::floor(r.top() * ratio_)));
        const QPoint end(int(std::ceil((r.right() + 1) * ratio_)), int(std::ceil((r.bottom() + 1) * ratio_)));
        out.emplace_back(topLeft, QSize(end.x() - topLeft.x(), end.y() - topLeft.y()));
    }
    return out;
}

// Device pixels to logical ones, grown by one so a fractional device pixel
// ratio cannot leave a sliver unrepainted.
QRect SurfaceWidget::logicalRect(const raster::PixelRect& device) const
{
    const int left = int(std::floor(device.left / ratio_)) - 1;
    const int top = int(std::floor(device.top / ratio_)) - 1;
    const int right = int(std::ceil(device.right / ratio_)) + 1;
    const int bottom = int(std::ceil(device.bottom / ratio_)) + 1;
    return QRect(left, top, right - left, bottom - top);
}

bool SurfaceWidget::event(QEvent* event)
{
    if (fingers.take(this, event, twipsPerPixel()))
        return true;
    if (event->type() == QEvent::ScreenChangeInternal) {
        refreshMetrics();
        update();
    } else if (event->type() == QEvent::WindowDeactivate) {
        endHeldStroke();
    }
    return QWidget::event(event);
}

// However many rectangles Qt has gathered while painting lagged, the copy
// walks at most DirtyRects::MaxRects of them, each a little larger.
void SurfaceWidget::paintEvent(QPaintEvent* event)
{
    if (size() != logicalSize_ || devicePixelRatio() != ratio_)
        refreshMetrics();
    if (X11Presenter* x11 = ownWindowPresenter()) {
        x11->put(image_, deviceRects(event->region()));
        return;
    }
    // The surface over the widget shows the same region with the frame the
    // loop is about to show; Qt's painting below stays for the moments it
    // does not cover (before it is made, after a hide).
    if (ownSurfacePresenter()) {
        for (const QRect& r : deviceRects(event->region()))
            repaintTouched({r.left(), r.top(), r.right() + 1, r.bottom() + 1});
    }
    DirtyRects gathered;
    for (const QRect& r : event->region())
        gathered.add({r.left(), r.top(), r.right() + 1, r.bottom() + 1});
    // Past a bounded image the client area is black (the image's last
    // partial logical pixel, at a fractional ratio, is drawn over it). Only
    // the part on a screen is painted black: beyond the desktop nothing can
    // be seen, and painting there would make the window system's buffer
    // resident for a window of any size; a fresh buffer starts black.
    const QRect kept(0, 0, int(image_.width() / ratio_), int(image_.height() / ratio_));
    QPainter painter(this);
    for (const raster::PixelRect& r : gathered) {
        const QRect dirty(r.left, r.top, r.right - r.left, r.bottom - r.top);
        if (!kept.contains(dirty))
            for (const QRect& beyond : QRegion(dirty).subtracted(kept).intersected(onDesktop()))
                painter.fillRect(beyond, Qt::black);
        const QRectF source(dirty.x() * ratio_, dirty.y() * ratio_, dirty.width() * ratio_,
                            dirty.height() * ratio_);
        painter.drawImage(QRectF(dirty), image_, source);
    }
}

void SurfaceWidget::resizeEvent(QResizeEvent* event)
{
    refreshMetrics();
    x11edges::coverTouchedPixels(this);
    QWidget::resizeEvent(event);
}

void SurfaceWidget::moveEvent(QMoveEvent* event)
{
    x11edges::coverTouchedPixels(this);
    QWidget::moveEvent(event);
}

void SurfaceWidget::showEvent(QShowEvent* event)
{
    refreshMetrics();
    ownWindowPresenter(); // before the first paint, so a fallback to Qt paints it all
    x11edges::coverTouchedPixels(this);
    QWidget::showEvent(event);
}

void SurfaceWidget::hideEvent(QHideEvent* event)
{
    endHeldStroke();
    // Qt drops the main window's surface on a hide; a new one comes with
    // the next show.
    wayland_.reset();
    QWidget::hideEvent(event);
}

void SurfaceWidget::endHeldStroke()
{
    if (!held_)
        return;
    held_ = false;
    if (onRelease)
        onRelease(float(lastAt_.x()), float(lastAt_.y()));
}

// A pointer on logical pixel p stands for the centre of p. Qt's xcb backend
// receives XInput2 positions in 16.16 fixed point and truncates them to whole
// device pixels, so position() is an integer at a device pixel ratio of 1;
// at other ratios it is that integer divided by the ratio and may carry a
// fraction. Flooring finds the logical pixel either way (also left of or
// above the window, where positions are negative), and the mirror image of
// pixel p, W - 1 - p, then maps to exactly W - X twips.
QPointF SurfaceWidget::twipsAt(const QMouseEvent* event) const
{
    return twipsOfPixel(event->position(), twipsPerPixel());
}

// QWidget's double-click handler calls this too, so a child's fast second
// click stamps like any other press.
void SurfaceWidget::mousePressEvent(QMouseEvent* event)
{
    const QPointF at = twipsAt(event);
    held_ = true;
    lastAt_ = at;
    if (onPress)
        onPress(float(at.x()), float(at.y()));
}

void SurfaceWidget::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF at = twipsAt(event);
    lastAt_ = at;
    if (onMove)
        onMove(float(at.x()), float(at.y()));
}

void SurfaceWidget::mouseReleaseEvent(QMouseEvent* event)
{
    const QPointF at = twipsAt(event);
    held_ = false;
    if (onRelease)
        onRelease(float(at.x()), float(at.y()));
}
