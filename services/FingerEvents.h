#pragma once

#include <QObject>
#include <QPointer>

class QEvent;
class QWindow;
class SurfaceWidget;

// The surface's touch-screen input: every finger is a pointer of its own.
// A touch screen's fingers come as touch events, each listing the touch
// points by id; they are handed on in the order the event lists them, in
// twips of the client area (SurfaceWidget::twipsAt):
//   a point pressed on the surface -> fingerPressed(id, x, y)
//   a point moved                  -> fingerMoved(id, x, y)
//   a point released               -> fingerReleased(id)
//   a point that stays where it was draws nothing, so a finger held still
//   stamps once;
//   a cancelled touch sequence -> fingersCancelled(), as does hiding the
//   surface, after which no release can reach it.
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
    Q_OBJECT

public:
    // Every event of the surface passes here first. True when it was a
    // finger's and has been handled; the surface then does nothing more with
    // it.
    bool take(SurfaceWidget* surface, QEvent* event);

signals:
    void fingerPressed(int finger, float x, float y);
    void fingerMoved(int finger, float x, float y);
    void fingerReleased(int finger);
    void fingersCancelled();

protected:
    // The touch events of the windows the fingers arrive at.
    bool eventFilter(QObject* window, QEvent* event) override;

private:
    void watchWindows();
    void handOn(const class QTouchEvent& touch);

    SurfaceWidget* surface_ = nullptr;  // the widget this is a part of: set when it is shown
    QPointer<QWindow> topWindow_;
    QPointer<QWindow> ownWindow_;
};
