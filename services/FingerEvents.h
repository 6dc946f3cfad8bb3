#pragma once

#include <QPointF>

#include <functional>
#include <span>

class QEvent;

// Twips of the pointer on logical pixel `at` of the client area: the
// centre of that pixel, for the mouse and the fingers alike (see
// SurfaceWidget::twipsAt for why the pixel is found by flooring).
QPointF twipsOfPixel(QPointF at, double twipsPerPixel);

// The surface's touch-screen input: every finger is a pointer of its own.
// Qt reports the fingers of a direct-touch device (a touch screen) as touch
// events; each touch point is handed on by its id, in the order Qt lists it
// in the event:
//   a point pressed  -> onPress(id, x, y)
//   a point moved    -> onMove(id, x, y)
//   a point released -> onRelease(id)
//   a point that stays where it was draws nothing, so a finger held still
//   stamps once;
//   a cancelled touch sequence -> onCancel(), as does hiding the surface,
//   after which no release can reach it;
//   and after each touch event, onReported(ids): every point the event
//   lists as still down, moved or held still. Qt lists in each event all the points it
//   still routes to the surface, so a finger missing from it will never be
//   reported lifted: Qt 6.4 stops routing points that came down together in
//   one update while another finger was down (a Wayland frame can carry
//   such; X11 reports each touch in an event of its own).
// The touch events are accepted, so Qt makes no mouse events of them; and a
// mouse event that the window system or Qt made of a finger anyway (its
// device is a touch screen) is swallowed, so no finger ever stamps twice.
// Touch pads, stylus tablets and the mouse take Qt's usual road.
struct FingerEvents {
    std::function<void(int finger, float x, float y)> onPress;
    std::function<void(int finger, float x, float y)> onMove;
    std::function<void(int finger)> onRelease;
    std::function<void()> onCancel;
    std::function<void(std::span<const int> fingers)> onReported;

    // True when the event was a finger's and has been handled; the widget
    // then does nothing more with it.
    bool take(QEvent* event, double twipsPerPixel) const;
};
