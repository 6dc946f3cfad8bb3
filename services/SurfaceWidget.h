#pragma once

#include "services/DirtyRects.h"
#include "services/DrawingSurface.h"
#include "services/Raster.h"
#include "services/TwipFrame.h"

#include <QElapsedTimer>
#include <QImage>
#include <QTimer>
#include <QWidget>

#include <functional>

// The client area of the main window: the drawing surface the pens paint on
// and the source of the pointer events that drive them.
//
// The picture is a QImage the widget owns, in device pixels, that only ever
// grows: paintEvent copies from it, so the drawing survives being covered,
// minimised and resized, and what a shrink hid comes back when the window
// grows again. Shapes are painted by the exact rasteriser (Raster.h), never
// anti-aliased, and clipped to the current client area.
//
// Every shape is painted into the image at once; the window is shown the
// result at most once per display frame: the rectangles the shapes touched
// are gathered (DirtyRects) and handed to Qt together when the frame's turn
// comes, so a burst of pointer events costs the window system one upload per
// frame, not one per shape.
//
// The scale (DPI), the device pixel ratio and the size are read from Qt when
// the widget is shown, resized or moved to another screen, not per shape.
class SurfaceWidget : public QWidget, public DrawingSurface {
    Q_OBJECT

public:
    explicit SurfaceWidget(QWidget* parent = nullptr);

    // Pointer events in twips of the client area. A press of any button (the
    // second press of a double-click included), every motion Qt reports while
    // a button is held (also outside the widget: Qt grabs the mouse on press)
    // and the release of any button.
    std::function<void(float x, float y)> onPress;
    std::function<void(float x, float y)> onMove;
    std::function<void(float x, float y)> onRelease;

    // Twips per logical pixel: 1440 / logical DPI, 15 at 96 DPI.
    double twipsPerPixel() const;
    // The start size, 6780 x 3990 twips.
    QSize sizeHint() const override;
    // A copy of the visible picture: the client area in device pixels.
    QImage picture() const;

    void Circle(float x, float y, float radius, Color color) override;
    void Line(float x1, float y1, float x2, float y2, Color color) override;
    void LineBox(float x1, float y1, float x2, float y2, Color color) override;
    void FillColor(Color color) override;
    float ScaleWidth() const override;
    float ScaleHeight() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // Reads the scale, the ratio and the size from Qt and grows the image.
    void refreshMetrics();
    // Cheap per shape: a size Qt changed without telling (a hidden widget
    // resized) refreshes the metrics.
    void keepMetricsCurrent()
    {
        if (size() != logicalSize_)
            refreshMetrics();
    }
    void growImageToCover();
    TwipFrame frame() const;
    void repaintTouched(const raster::PixelRect& touched);
    void presentTouched();
    QRect logicalRect(const raster::PixelRect& device) const;
    QPointF twipsAt(const QMouseEvent* event) const;

    QImage image_;
    QRgb fill_ = qRgb(0, 0, 0);

    double twipsPerPixel_ = 15;
    qreal ratio_ = 1;
    QSize logicalSize_{-1, -1};
    QSize deviceSize_;
    raster::Target target_;

    DirtyRects touched_;  // painted into the image, not yet shown
    QTimer presentTimer_;
    QElapsedTimer clock_;
    qint64 lastPresentNs_ = 0;
    qint64 frameNs_ = 16'666'667; // one frame of the screen, 60 Hz unless told
};
