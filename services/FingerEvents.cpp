#include "services/FingerEvents.h"

#include <QMouseEvent>
#include <QPointingDevice>
#include <QTouchEvent>
#include <QVarLengthArray>

#include <cmath>

namespace {

bool isTouchScreen(const QInputDevice* device)
{
    return device && device->type() == QInputDevice::DeviceType::TouchScreen;
}

} // namespace

QPointF twipsOfPixel(QPointF at, double twipsPerPixel)
{
    return {(std::floor(at.x()) + 0.5) * twipsPerPixel, (std::floor(at.y()) + 0.5) * twipsPerPixel};
}

bool FingerEvents::take(QEvent* event, double twipsPerPixel) const
{
    switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd: {
        auto* touch = static_cast<QTouchEvent*>(event);
        // A touch pad moves the mouse pointer; its touches are not fingers
        // on the picture.
        if (!isTouchScreen(touch->device()))
            return false;
        for (const QEventPoint& point : touch->points()) {
            const QPointF at = twipsOfPixel(point.position(), twipsPerPixel);
            switch (point.state()) {
            case QEventPoint::Pressed:
                if (onPress)
                    onPress(point.id(), float(at.x()), float(at.y()));
                break;
            case QEventPoint::Updated:
                if (onMove)
                    onMove(point.id(), float(at.x()), float(at.y()));
                break;
            case QEventPoint::Released:
                if (onRelease)
                    onRelease(point.id());
                break;
            default: // stationary: a finger held still is not a motion
                break;
            }
        }
        if (onReported) {
            QVarLengthArray<int, 16> ids;
            for (const QEventPoint& point : touch->points())
                if (point.state() != QEventPoint::Released)
                    ids.append(point.id());
            onReported(std::span<const int>(ids.constData(), std::size_t(ids.size())));
        }
        event->accept();
        return true;
    }
    case QEvent::TouchCancel:
        if (onCancel)
            onCancel();
        event->accept();
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        // Made of a finger that already drew through its touch events: Qt's
        // own synthesis (source MouseEventSynthesizedByQt) or the system's
        // (MouseEventSynthesizedBySystem) both name the touch screen.
        if (!isTouchScreen(static_cast<QMouseEvent*>(event)->pointingDevice()))
            return false;
        event->accept();
        return true;
    case QEvent::Hide:
        if (onCancel)
            onCancel();
        return false;
    default:
        return false;
    }
}
