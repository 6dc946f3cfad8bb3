#pragma once

// A touch screen as a window system reports it: the finger tests, the window
// fuzzer and the replay measurement hand touches to Qt where a platform
// plugin would (QWindowSystemInterface), so they take Qt's own road to the
// program.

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
