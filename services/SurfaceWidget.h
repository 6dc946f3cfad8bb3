#pragma once

#include "services/FingerEvents.h"
#include "services/FrameScheduler.h"
#include "services/PresenterChoice.h"
#include "services/drawing/DrawingSurface.h"
#include "services/drawing/Picture.h"
#include "services/drawing/Raster.h"

#include <QImage>
#include <QWidget>

#include <vector>

class Presenter;
class WaylandPresenter;

// The client area of the main window: the drawing surface the pens paint on
// and the source of the pointer events that drive them. It turns Qt's events
// into pointer calls and shapes into pixels of the picture it keeps
// (Picture.h: grow-only and bounded), and shows them as frames
// (FrameScheduler): through the presenter PresenterChoice picks, or by Qt's
// painting where there is none.
//
// The scale (DPI), the device pixel ratio and the size are read from Qt when
// the widget is shown, resized or moved to another screen, not per shape.
class SurfaceWidget : public QWidget, public DrawingSurface, private FrameTarget {
    Q_OBJECT

public:
    explicit SurfaceWidget(QWidget* parent = nullptr);
    ~SurfaceWidget() override;

    // The fingers on a touch screen, each a pointer of its own, apart from
    // the mouse's stroke (the signals below; FingerEvents.h).
    FingerEvents fingers;

    // The picture kept, and its frames on their way to the screen; tests
    // look in and set their stingier allocation and their own clock here.
    Picture& keptPicture() { return kept_; }
    const Picture& keptPicture() const { return kept_; }
    FrameScheduler& frames() { return frames_; }

    // Twips of a pointer at a logical position of the client area: the
    // centre of the pixel it is on (for the mouse and the fingers alike).
    QPointF twipsAt(QPointF logical) const;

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
    // The mouse in twips of the client area. A press of any button (the
    // second press of a double-click included), every motion Qt reports while
    // a button is held (also outside the widget: Qt grabs the mouse on press)
    // and the release of any button. A stroke whose release can no longer
    // come (the window is hidden or minimised, or loses activation, while a
    // button is held: the window system drops the grab and the release goes
    // elsewhere) is ended at that moment by one mouseReleased at the last
    // reported position.
    void mousePressed(float x, float y);
    void mouseMoved(float x, float y);
    void mouseReleased(float x, float y);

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
    void endHeldStroke();
    std::vector<QRect> deviceRects(const QRegion& logical) const;

    // FrameTarget: the frames' way to the screen.
    Presenter* presenter() override;
    const QImage& framePixels() const override { return image_; }
    void paintByQt(const QRegion& logical) override { update(logical); }

    bool held_ = false;  // a press was reported and its release not yet
    QPointF lastAt_;     // twips of the last press or motion reported

    Picture kept_;
    QImage image_;  // kept_'s pixels as Qt and the presenters take them

    double twipsPerPixel_;  // read from Qt in the constructor
    qreal ratio_ = 1;
    QSize logicalSize_{-1, -1};
    QSize deviceSize_;

    PresenterChoice presenters_;
    FrameScheduler frames_;
};
