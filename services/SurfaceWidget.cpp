#include "services/SurfaceWidget.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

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
}

double SurfaceWidget::twipsPerPixel() const
{
    return TwipsPerInch / logicalDpiX();
}

QSize SurfaceWidget::sizeHint() const
{
    return (StartSizeTwips / twipsPerPixel()).toSize();
}

float SurfaceWidget::ScaleWidth() const
{
    return float(width() * twipsPerPixel());
}

float SurfaceWidget::ScaleHeight() const
{
    return float(height() * twipsPerPixel());
}

void SurfaceWidget::FillColor(Color color)
{
    fill_ = toRgb(color);
}

// Circles and boxes show their fill: the program keeps the outline colour
// equal to it, and a one-pixel outline of the same colour adds nothing.
void SurfaceWidget::Circle(float x, float y, float radius, Color)
{
    const TwipFrame f = frame();
    repaintTouched(raster::fillDisc(target(), f.x(x), f.y(y), f.length(radius), fill_));
}

void SurfaceWidget::Line(float x1, float y1, float x2, float y2, Color color)
{
    const TwipFrame f = frame();
    repaintTouched(raster::drawSegment(target(), f.x(x1), f.y(y1), f.x(x2), f.y(y2), toRgb(color)));
}

void SurfaceWidget::LineBox(float x1, float y1, float x2, float y2, Color)
{
    const TwipFrame f = frame();
    repaintTouched(raster::fillBox(target(), f.x(x1), f.y(y1), f.x(x2), f.y(y2), fill_));
}

QImage SurfaceWidget::picture() const
{
    QImage visible = blackImage(deviceSize());
    copyTopLeft(image_, visible);
    visible.setDevicePixelRatio(devicePixelRatio());
    return visible;
}

QSize SurfaceWidget::deviceSize() const
{
    const qreal ratio = devicePixelRatio();
    return QSize(int(std::ceil(width() * ratio)), int(std::ceil(height() * ratio)));
}

// Grow only: a shrink keeps the pixels it hides, so they come back when the
// window grows again; area never shown before starts black.
void SurfaceWidget::growImageToCover()
{
    const QSize needed = deviceSize();
    if (needed.width() > image_.width() || needed.height() > image_.height()) {
        QImage grown = blackImage(needed.expandedTo(image_.size()));
        copyTopLeft(image_, grown);
        image_ = std::move(grown);
    }
    image_.setDevicePixelRatio(devicePixelRatio());
}

raster::Target SurfaceWidget::target()
{
    growImageToCover();
    const QSize visible = deviceSize();
    return {reinterpret_cast<std::uint32_t*>(image_.bits()), image_.width(), image_.height(),
            image_.bytesPerLine() / qsizetype(sizeof(QRgb)), {0, 0, visible.width(), visible.height()}};
}

TwipFrame SurfaceWidget::frame() const
{
    return {ScaleWidth(), ScaleHeight(), twipsPerPixel() / devicePixelRatio()};
}

// One rectangle per shape, in logical pixels, grown by one so a fractional
// device pixel ratio cannot leave a sliver unrepainted.
void SurfaceWidget::repaintTouched(const raster::PixelRect& touched)
{
    if (touched.isEmpty())
        return;
    const qreal ratio = devicePixelRatio();
    const int left = int(std::floor(touched.left / ratio)) - 1;
    const int top = int(std::floor(touched.top / ratio)) - 1;
    const int right = int(std::ceil(touched.right / ratio)) + 1;
    const int bottom = int(std::ceil(touched.bottom / ratio)) + 1;
    update(QRect(left, top, right - left, bottom - top));
}

void SurfaceWidget::paintEvent(QPaintEvent* event)
{
    growImageToCover();
    const qreal ratio = image_.devicePixelRatio();
    QPainter painter(this);
    for (const QRect& dirty : event->region()) {
        const QRectF source(dirty.x() * ratio, dirty.y() * ratio, dirty.width() * ratio,
                            dirty.height() * ratio);
        painter.drawImage(QRectF(dirty), image_, source);
    }
}

void SurfaceWidget::resizeEvent(QResizeEvent* event)
{
    growImageToCover();
    QWidget::resizeEvent(event);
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
    const QPointF at = event->position();
    const double scale = twipsPerPixel();
    return {(std::floor(at.x()) + 0.5) * scale, (std::floor(at.y()) + 0.5) * scale};
}

// QWidget's double-click handler calls this too, so a child's fast second
// click stamps like any other press.
void SurfaceWidget::mousePressEvent(QMouseEvent* event)
{
    const QPointF at = twipsAt(event);
    if (onPress)
        onPress(float(at.x()), float(at.y()));
}

void SurfaceWidget::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF at = twipsAt(event);
    if (onMove)
        onMove(float(at.x()), float(at.y()));
}

void SurfaceWidget::mouseReleaseEvent(QMouseEvent* event)
{
    const QPointF at = twipsAt(event);
    if (onRelease)
        onRelease(float(at.x()), float(at.y()));
}
