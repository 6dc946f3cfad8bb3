#pragma once

#include "services/FingerEvents.h"
#include "services/PresenterChoice.h"
#include "services/drawing/DirtyRects.h"
#include "services/drawing/DrawingSurface.h"
#include "services/drawing/FramePacer.h"
#include "services/drawing/Picture.h"
#include "services/drawing/Raster.h"

#include <QImage>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <vector>

class Presenter;
class WaylandPresenter;

// The client area of the main window: the drawing surface the pens paint on
// and the source of the pointer events that drive them. It turns Qt's events
// into pointer calls and shapes into pixels of the picture it keeps
// (Picture.h: grow-only and bounded), and shows them: through the presenter
// PresenterChoice picks, or by Qt's painting where there is none, paced as
// FramePacer.h explains.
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

    // The picture kept, and when its frames are shown; tests look in and
    // set their stingier allocation and their own clock here.
    Picture& keptPicture() { return kept_; }
    const Picture& keptPicture() const { return kept_; }
    FramePacer& pacer() { return pacer_; }

    // Twips per logical pixel: 1440 / logical DPI, 15 at 96 DPI.
    double twipsPerPixel() const;
    // The start size, 6780 x 3990 twips.
    QSize sizeHint() const override;
    // A copy of the visible picture: the client area in device pixels.
    QImage picture() const;
    // The Wayland surface's presenter while it shows the picture, for tests.
    const WaylandPresenter* waylandPresenter() const { return presenters_.wayland(); }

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
    // Reads the scale, the ratio and the size from Qt and grows the picture.
    void refreshMetrics();
    // Cheap per shape: a size Qt changed without telling (a hidden widget
    // resized) refreshes the metrics.
    void keepMetricsCurrent()
    {
        if (size() != logicalSize_)
            refreshMetrics();
    }
    QSize desktopBound() const;
    QRect onDesktop() const;
    void repaintTouched(const raster::PixelRect& touched);
    Presenter* currentPresenter();
    enum Moment { LoopSleeps, TimerFired };
    void showGathered(Moment moment);
    void presentTouched(Presenter* own);
    QRect logicalRect(const raster::PixelRect& device) const;
    QPointF twipsAt(const QMouseEvent* event) const;
    void endHeldStroke();
    std::vector<QRect> deviceRects(const QRegion& logical) const;

    bool held_ = false;  // a press was reported and its release not yet
    QPointF lastAt_;     // twips of the last press or motion reported

    Picture kept_;
    QImage image_;  // kept_'s pixels as Qt and the presenters take them

    double twipsPerPixel_ = 15;
    qreal ratio_ = 1;
    QSize logicalSize_{-1, -1};
    QSize deviceSize_;

    PresenterChoice presenters_;
    DirtyRects touched_;  // painted into the picture, not yet shown
    std::vector<QRect> presentRects_;  // touched_ as the presenter takes it, reused
    QTimer presentTimer_;  // shows what a loop that never sleeps gathered
    FramePacer pacer_;
};
