#pragma once

#include "services/drawing/DirtyRects.h"
#include "services/FingerEvents.h"
#include "services/drawing/PresentBudget.h"
#include "services/drawing/DrawingSurface.h"
#include "services/drawing/Raster.h"
#include "services/drawing/TwipFrame.h"

#include <QElapsedTimer>
#include <QImage>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class WaylandPresenter;
class X11Presenter;

// The client area of the main window: the drawing surface the pens paint on
// and the source of the pointer events that drive them.
//
// The picture is a QImage the widget owns, in device pixels, that only ever
// grows: paintEvent copies from it, so the drawing survives being covered,
// minimised and resized, and what a shrink hid comes back when the window
// grows again. Shapes are painted by the exact rasteriser (Raster.h), never
// anti-aliased, and clipped to the current client area.
//
// The kept image is bounded by what a screen can show: on each side it is at
// most the larger of the virtual desktop's extent in device pixels (all
// screens together, at the largest device pixel ratio among them) and
// ImageCeilingPerSide, the bound when the desktop is unknown or smaller.
// A window made larger than that keeps and draws only the top-left part
// inside the bound; the rest of the client area shows black, and shapes
// there are clipped away (mirror copies inside the bound stay exact, since
// positions are still measured from the whole client area's centre). An
// allocation that fails (or that imageAllocator refuses) never drops the
// picture: the old image is kept and drawing goes on inside it.
//
// Every shape is painted into the image at once; the window is shown the
// result when the event loop has handled every pending event and is about
// to wait for more: the rectangles the shapes touched are gathered
// (DirtyRects) and handed over together, so a single pointer event is on
// screen before the program sleeps, and a burst of queued events costs the
// window system one upload per pass of the event loop, not one per shape.
// Past three frames in quick succession (PresentBudget), the shapes wait
// until a third of a display frame has passed. Where Qt paints, a present
// costs far more, and shapes that come within a frame of the last present
// wait for that frame's end.
//
// On X11 the surface is a window of its own that it paints itself
// (X11Presenter): pointer events go straight to it, and a frame costs one
// write to the X server instead of Qt's paint and shared-memory upload. A
// visual it cannot write to takes Qt's way. On Wayland the picture is shown
// on a surface of its own laid over the main window's (WaylandPresenter),
// where a frame costs a copy of what changed and one commit; a window scaled
// by other than a whole number, and every other platform, take Qt's way.
//
// The scale (DPI), the device pixel ratio and the size are read from Qt when
// the widget is shown, resized or moved to another screen, not per shape.
class SurfaceWidget : public QWidget, public DrawingSurface {
    Q_OBJECT

public:
    explicit SurfaceWidget(QWidget* parent = nullptr);
    ~SurfaceWidget() override;

    // Pointer events in twips of the client area. A press of any button (the
    // second press of a double-click included), every motion Qt reports while
    // a button is held (also outside the widget: Qt grabs the mouse on press)
    // and the release of any button. A stroke whose release can no longer
    // come (the window is hidden or minimised, or loses activation, while a
    // button is held: the window system drops the grab and the release goes
    // elsewhere) is ended at that moment by one onRelease at the last
    // reported position.
    std::function<void(float x, float y)> onPress;
    std::function<void(float x, float y)> onMove;
    std::function<void(float x, float y)> onRelease;
    // The fingers on a touch screen, each a pointer of its own, apart from
    // the mouse's stroke above (FingerEvents.h).
    FingerEvents fingers;

    // Device pixels per side that the kept image may always reach, whatever
    // the desktop: 4096 x 4096 RGB32 is 64 MiB.
    static constexpr int ImageCeilingPerSide = 4096;
    // Makes a black image of the given size, or a null image when the memory
    // is not there; tests put a stingier one in its place.
    std::function<QImage(QSize)> imageAllocator;
    // The bytes the kept image holds, and the size it may grow to.
    qsizetype imageBytes() const { return image_.sizeInBytes(); }
    QSize imageBound() const { return imageBound_; }

    // Twips per logical pixel: 1440 / logical DPI, 15 at 96 DPI.
    double twipsPerPixel() const;
    // The start size, 6780 x 3990 twips.
    QSize sizeHint() const override;
    // A copy of the visible picture: the client area in device pixels.
    QImage picture() const;
    // The Wayland surface's presenter while it shows the picture, for tests.
    const WaylandPresenter* waylandPresenter() const { return wayland_.get(); }

    void Circle(float x, float y, float radius, Color color) override;
    void Line(float x1, float y1, float x2, float y2, Color color) override;
    void LineBox(float x1, float y1, float x2, float y2, Color color) override;
    void FillColor(Color color) override;
    float ScaleWidth() const override;
    float ScaleHeight() const override;

signals:
    // A frame's shapes go to the window system: the logical region they
    // touched, whichever way it is shown.
    void presented(const QRegion& region);

protected:
    bool event(QEvent* event) override;
    QPaintEngine* paintEngine() const override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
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
    QSize desktopBound() const;
    QRect onDesktop() const;
    TwipFrame frame() const;
    void repaintTouched(const raster::PixelRect& touched);
    // Where a frame goes: the widget's own X11 window, its own Wayland
    // surface, or neither (Qt paints). Looked up once per frame.
    struct Presenters {
        X11Presenter* x11 = nullptr;
        WaylandPresenter* wayland = nullptr;
        bool own() const { return x11 || wayland; }
    };
    Presenters currentPresenters();
    void presentGathered();
    bool waitForBudget(const Presenters& presenters);
    void presentTouched(const Presenters& presenters);
    QRect logicalRect(const raster::PixelRect& device) const;
    QPointF twipsAt(const QMouseEvent* event) const;
    void endHeldStroke();
    // The presenter for the widget's own X11 window; null where Qt paints.
    X11Presenter* ownWindowPresenter();
    // The presenter for the widget's own surface on Wayland; null where Qt
    // paints.
    WaylandPresenter* ownSurfacePresenter();
    std::vector<QRect> deviceRects(const QRegion& logical) const;

    bool held_ = false;  // a press was reported and its release not yet
    QPointF lastAt_;     // twips of the last press or motion reported

    QImage image_;
    QRgb fill_ = qRgb(0, 0, 0);

    double twipsPerPixel_ = 15;
    qreal ratio_ = 1;
    QSize logicalSize_{-1, -1};
    QSize deviceSize_;
    QSize imageBound_;
    raster::Target target_;

    std::unique_ptr<X11Presenter> x11_;
    std::unique_ptr<WaylandPresenter> wayland_;
    bool onWayland_ = false;
    DirtyRects touched_;  // painted into the image, not yet shown
    std::vector<QRect> presentRects_;  // touched_ as the presenter takes it, reused
    QTimer presentTimer_;  // shows what a loop that never sleeps gathered
    QElapsedTimer clock_;
    qint64 lastPresentNs_ = 0;
    qint64 frameNs_ = 16'666'667; // one frame of the screen, 60 Hz unless told
    PresentBudget presentBudget_;
};
