#include "services/SurfaceWidget.h"
#include "services/Presenter.h"
#include "services/NativeWindow.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr double TwipsPerInch = 1440;
constexpr QSizeF StartSizeTwips(6780, 3990);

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
    , presenters_(*this)
    , frames_(*this)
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
    // The paper takes the keyboard focus (it handles no keys: they go on to
    // the window and its menu bar), so that a screen reader says where the
    // child is when the window becomes active or a menu closes.
    setFocusPolicy(Qt::StrongFocus);
    // The scale only: the picture waits for the first show or shape, since
    // a widget's size before it is shown is a default, not the window's.
    twipsPerPixel_ = TwipsPerInch / logicalDpiX();
    const QSize desktop = desktopBound();
    kept_.setBound(Picture::boundFor({desktop.width(), desktop.height()}));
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
    kept_.setFill(color);
}

// Circles and boxes show their fill: the program keeps the outline colour
// equal to it, and a one-pixel outline of the same colour adds nothing.
void SurfaceWidget::Circle(float x, float y, float radius, Color)
{
    keepMetricsCurrent();
    frames_.touched(kept_.disc(x, y, radius));
}

void SurfaceWidget::Line(float x1, float y1, float x2, float y2, Color color)
{
    keepMetricsCurrent();
    frames_.touched(kept_.segment(x1, y1, x2, y2, color));
}

void SurfaceWidget::LineBox(float x1, float y1, float x2, float y2, Color)
{
    keepMetricsCurrent();
    frames_.touched(kept_.box(x1, y1, x2, y2));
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
    frames_.setRatio(ratio_);
    if (const QScreen* s = screen(); s && s->refreshRate() >= 1)
        frames_.setDisplayFrame(std::int64_t(1e9 / s->refreshRate()));
    const QSize desktop = desktopBound();
    kept_.setBound(Picture::boundFor({desktop.width(), desktop.height()}));
    kept_.setClient({ScaleWidth(), ScaleHeight(), twipsPerPixel_ / ratio_}, {deviceSize_.width(), deviceSize_.height()});
    // Made afresh each time: a QImage shared with no one never copies the
    // pixels it was given, so the shapes written there are what it shows.
    image_ = QImage(reinterpret_cast<uchar*>(kept_.pixels()), kept_.width(), kept_.height(),
                    qsizetype(kept_.width()) * qsizetype(sizeof(QRgb)), QImage::Format_RGB32);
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

Presenter* SurfaceWidget::presenter()
{
    return presenters_.current(ratio_, deviceSize_.boundedTo(QSize(kept_.bound().width, kept_.bound().height)));
}

QPaintEngine* SurfaceWidget::paintEngine() const
{
    return testAttribute(Qt::WA_PaintOnScreen) ? nullptr : QWidget::paintEngine();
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

bool SurfaceWidget::event(QEvent* event)
{
    if (fingers.take(this, event))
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
    Presenter* own = presenter();
    if (own && own->replacesQtPainting()) {
        own->put(image_, deviceRects(event->region()));
        return;
    }
    // A presenter over the widget shows the same region with the frame the
    // loop is about to show; Qt's painting below stays for the moments it
    // does not cover (before it is made, after a hide).
    if (own) {
        for (const QRect& r : deviceRects(event->region()))
            frames_.touched({r.left(), r.top(), r.right() + 1, r.bottom() + 1});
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
    nativewindow::coverTouchedPixels(*this);
    QWidget::resizeEvent(event);
}

void SurfaceWidget::moveEvent(QMoveEvent* event)
{
    nativewindow::coverTouchedPixels(*this);
    QWidget::moveEvent(event);
}

void SurfaceWidget::showEvent(QShowEvent* event)
{
    refreshMetrics();
    presenters_.prepareWhenShown();
    nativewindow::coverTouchedPixels(*this);
    QWidget::showEvent(event);
}

void SurfaceWidget::hideEvent(QHideEvent* event)
{
    endHeldStroke();
    presenters_.surfaceHidden();
    QWidget::hideEvent(event);
}

void SurfaceWidget::endHeldStroke()
{
    if (!held_)
        return;
    held_ = false;
    emit mouseReleased(float(lastAt_.x()), float(lastAt_.y()));
}

// A pointer on logical pixel p stands for the centre of p. Qt's xcb backend
// receives XInput2 positions in 16.16 fixed point and truncates them to whole
// device pixels, so position() is an integer at a device pixel ratio of 1;
// at other ratios it is that integer divided by the ratio and may carry a
// fraction. Flooring finds the logical pixel either way (also left of or
// above the window, where positions are negative), and the mirror image of
// pixel p, W - 1 - p, then maps to exactly W - X twips.
QPointF SurfaceWidget::twipsAt(QPointF logical) const
{
    return {(std::floor(logical.x()) + 0.5) * twipsPerPixel_, (std::floor(logical.y()) + 0.5) * twipsPerPixel_};
}

// QWidget's double-click handler calls this too, so a child's fast second
// click stamps like any other press.
void SurfaceWidget::mousePressEvent(QMouseEvent* event)
{
    const QPointF at = twipsAt(event->position());
    held_ = true;
    lastAt_ = at;
    emit mousePressed(float(at.x()), float(at.y()));
}

void SurfaceWidget::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF at = twipsAt(event->position());
    lastAt_ = at;
    emit mouseMoved(float(at.x()), float(at.y()));
}

void SurfaceWidget::mouseReleaseEvent(QMouseEvent* event)
{
    const QPointF at = twipsAt(event->position());
    held_ = false;
    emit mouseReleased(float(at.x()), float(at.y()));
}
