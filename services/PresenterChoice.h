#pragma once

#include <QSize>
#include <QString>
#include <QtGlobal>

#include <memory>

class Presenter;
class QWidget;
class WaylandPresenter;
class X11Presenter;

// Chooses and makes the surface's presenter: the one place that hands Qt's
// native handles (the X connection and window, the Wayland display and
// surface) to a presenter, and the one user of Qt's private platform
// headers. The window fixes of NativeWindow.h read the X connection too,
// for their own small jobs, inside x11/.
//
// On X11 the surface is a window of its own that it paints itself
// (X11Presenter): pointer events go straight to it, and a frame costs one
// write to the X server instead of Qt's paint and shared-memory upload. A
// visual it cannot write to takes Qt's way from then on. On Wayland the
// picture is shown on a surface of its own laid over the main window's
// (WaylandPresenter), where a frame costs a copy of what changed and one
// commit; a window scaled by other than a whole number, and every other
// platform, take Qt's way. Which way, and why, goes to the log category
// mofupare.present (PresentLog.h).
class PresenterChoice {
public:
    // Asks Qt for a native window of the surface's own on X11.
    explicit PresenterChoice(QWidget& surface);
    ~PresenterChoice();
    PresenterChoice(const PresenterChoice&) = delete;
    PresenterChoice& operator=(const PresenterChoice&) = delete;

    // The presenter of the surface's current window, made (again) when Qt
    // gave it a new one; null where Qt paints. On Wayland it is placed over
    // the surface on every call, at `ratio` device pixels per logical pixel,
    // covering `covered` device pixels; that costs a few comparisons when
    // nothing moved. Looked up once per frame.
    Presenter* current(qreal ratio, QSize covered);

    // Before the surface's first paint, so that an X11 window the presenter
    // cannot write to is painted by Qt from the start.
    void prepareWhenShown();

    // Qt drops the main window's Wayland surface on a hide; a new one comes
    // with the next show, and a new presenter with it.
    void surfaceHidden();

    // The Wayland presenter while it shows the picture, for tests.
    const WaylandPresenter* wayland() const { return wayland_.get(); }

private:
    X11Presenter* ownWindow();
    WaylandPresenter* ownSurface(qreal ratio, QSize covered);
    // A line of the log category mofupare.present (PresentLog.h).
    void say(const QString& line);

    QWidget& surface_;
    std::unique_ptr<X11Presenter> x11_;
    std::unique_ptr<WaylandPresenter> wayland_;
    bool onWayland_ = false;
    QString lastSaid_;
};
