#pragma once

// A touch screen and a tablet's stylus as a window system reports them: the
// finger and pen tests, the window fuzzer and the replay measurement hand
// their events to Qt where a platform plugin would (QWindowSystemInterface),
// so they take Qt's own road to the program.

#include <QPointingDevice>
#include <qpa/qwindowsysteminterface.h>

// A touch screen of up to ten fingers, registered with Qt on first use.
inline QPointingDevice* touchScreen()
{
    static QPointingDevice* const device = [] {
        auto* d = new QPointingDevice(QStringLiteral("synthetic touch screen"), 4343,
                                      QInputDevice::DeviceType::TouchScreen, QPointingDevice::PointerType::Finger,
                                      QInputDevice::Capability::Position | QInputDevice::Capability::Area, 10, 0);
        QWindowSystemInterface::registerInputDevice(d);
        return d;
    }();
    return device;
}

// One finger's point at a global position, in the given state.
inline QWindowSystemInterface::TouchPoint touchPoint(int id, QEventPoint::State state, QPointF global)
{
    QWindowSystemInterface::TouchPoint p;
    p.id = id;
    p.state = state;
    p.area = QRectF(global, QSizeF(0, 0));
    p.pressure = state == QEventPoint::Released ? 0 : 1;
    return p;
}

// A tablet's stylus with pressure and three buttons, registered with Qt on
// first use.
inline QPointingDevice* tabletStylus()
{
    static QPointingDevice* const device = [] {
        auto* d = new QPointingDevice(QStringLiteral("synthetic stylus"), 4242, QInputDevice::DeviceType::Stylus,
                                      QPointingDevice::PointerType::Pen,
                                      QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 3);
        QWindowSystemInterface::registerInputDevice(d);
        return d;
    }();
    return device;
}
