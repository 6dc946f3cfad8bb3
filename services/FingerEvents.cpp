#include "services/FingerEvents.h"
#include "services/SurfaceWidget.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QTouchEvent>
#include <QWidget>
#include <QWindow>

#include <cmath>

namespace {

bool isTouchScreen(const QInputDevice* device)
{
    return device && device->type() == QInputDevice::DeviceType::TouchScreen;
}

bool isTouch(const QEvent* event)
{
    switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        return true;
    default:
        return false;
    }
}

} // namespace

bool FingerEvents::take(SurfaceWidget* surface, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::WinIdChange:
        surface_ = surface;
        watchWindows();
        return false;
    case QEvent::Hide:
        emit fingersCancelled();
        return false;
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        // Already handed on from the window's event; taken here only so
        // that Qt makes no mouse events of it. A touch pad moves the mouse
        // pointer; its touches are not fingers on the picture.
        if (!isTouchScreen(static_cast<QTouchEvent*>(event)->device()))
            return false;
        event->accept();
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        // Made of a finger that draws through its touch events: Qt's own
        // mouse (source MouseEventSynthesizedByQt) or the system's
        // (MouseEventSynthesizedBySystem) both name the touch screen.
        if (!isTouchScreen(static_cast<QMouseEvent*>(event)->pointingDevice()))
            return false;
        event->accept();
        return true;
    default:
        return false;
    }
}

// The windows are made when the surface is first shown, and made again when
// it changes native window; a filter installed twice is called once.
void FingerEvents::watchWindows()
{
    if (!surface_)
        return;
    if (QWindow* top = surface_->window()->windowHandle(); top && top != topWindow_) {
        top->installEventFilter(this);
        topWindow_ = top;
    }
    if (QWindow* own = surface_->windowHandle(); own && own != ownWindow_) {
        own->installEventFilter(this);
        ownWindow_ = own;
    }
}

bool FingerEvents::eventFilter(QObject*, QEvent* event)
{
    if (isTouch(event) && surface_)
        handOn(*static_cast<QTouchEvent*>(event));
    return false;  // Qt goes on to deliver it to its widgets
}

void FingerEvents::handOn(const QTouchEvent& touch)
{
    if (!isTouchScreen(touch.device()))
        return;
    if (touch.type() == QEvent::TouchCancel) {
        emit fingersCancelled();
        return;
    }
    const bool menuOpen = QApplication::activePopupWidget() != nullptr;
    for (const QEventPoint& point : touch.points()) {
        const QPointF local = surface_->mapFromGlobal(point.globalPosition());
        const QPointF at = surface_->twipsAt(local);
        const QPoint pixel(int(std::floor(local.x())), int(std::floor(local.y())));
        switch (point.state()) {
        case QEventPoint::Pressed:
            if (!menuOpen && surface_->rect().contains(pixel))
                emit fingerPressed(point.id(), float(at.x()), float(at.y()));
            break;
        case QEventPoint::Updated:
            emit fingerMoved(point.id(), float(at.x()), float(at.y()));
            break;
        case QEventPoint::Released:
            emit fingerReleased(point.id());
            break;
        default: // stationary: a finger held still is not a motion
            break;
        }
    }
}
