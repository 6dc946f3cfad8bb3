#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>

#include <functional>

class QEvent;
class QWidget;
class QWindow;

// Twips of the pointer on logical pixel `at` of the client area: the
// centre of that pixel, for the mouse and the fingers alike (see
// SurfaceWidget::twipsAt for why the pixel is found by flooring).
QPointF twipsOfPixel(QPointF at, double twipsPerPixel);

// The surface's touch-screen input: every finger is a pointer of its own.
// A touch screen's fingers come as touch events, each listing the touch
// points by id; they are handed on in the order the event lists them:
//   a point pressed on the surface -> onPress(id, x, y)
//   a point moved                  -> onMove(id, x, y)
//   a point released               -> onRelease(id)
//   a point that stays where it was draws nothing, so a finger held still
//   stamps once;
//   a cancelled touch sequence -> onCancel(), as does hiding the surface,
//   after which no release can reach it.
// The fingers are read from the touch events of the window they arrive at
// (the main window, or on X11 the surface's own window), before Qt shares
// their points out among its widgets: Qt 6.4 loses the later events of
// points that came down together in one event while another finger was
// down (a Wayland frame can carry such), and of those the surface would
// hear neither motion nor release. A press counts when it lands on the
// surface; motions and releases of other points are the stroke engine's to
// ignore. While a menu is open Qt gives touches to it as mouse events, and
// so does the surface: no press counts.
// The surface still accepts the touch events Qt hands it, so Qt makes no
// mouse events of them; and a mouse event that the window system or Qt
// made of a finger anyway (its device is a touch screen) is swallowed, so
// no finger ever stamps twice. Touch pads, stylus tablets and the mouse
// take Qt's usual road.
class FingerEvents : public QObject {
public:
    std::function<void(int finger, float x, float y)> onPress;
    std::function<void(int finger, float x, float y)> onMove;
    std::function<void(int finger)> onRelease;
    std::function<void()> onCancel;

    // Every event of the surface passes here first. True when it was a
    // finger's and has been handled; the surface then does nothing more with
    // it. `twipsPerPixel` is the surface's current scale.
    bool take(QWidget* surface, QEvent* event, double twipsPerPixel);

protected:
    // The touch events of the windows the fingers arrive at.
    bool eventFilter(QObject* window, QEvent* event) override;

private:
    void watchWindows();
    void handOn(const class QTouchEvent& touch);

    QWidget* surface_ = nullptr;  // the widget this is a part of: set when it is shown
    double twipsPerPixel_ = 15;
    QPointer<QWindow> topWindow_;
    QPointer<QWindow> ownWindow_;
};
