#include "services/PresenterChoice.h"
#include "services/PresentLog.h"
#include "services/wayland/WaylandPresenter.h"
#include "services/x11/X11Presenter.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>
#include <qpa/qplatformscreen.h>

#include <cmath>

PresenterChoice::PresenterChoice(QWidget& surface)
    : surface_(surface)
{
    // On X11 the surface paints its own window, with no backing store or
    // QPainter in between.
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        surface.setAttribute(Qt::WA_NativeWindow);
        surface.setAttribute(Qt::WA_PaintOnScreen);
        surface.setAttribute(Qt::WA_NoSystemBackground);
    }
    onWayland_ = QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
    if (!surface.testAttribute(Qt::WA_PaintOnScreen) && !onWayland_)
        say(QStringLiteral("platform %1: Qt paints the surface; presenters are for X11 and Wayland")
                .arg(QGuiApplication::platformName()));
}

// Each line once, not once per frame while nothing changes.
void PresenterChoice::say(const QString& line)
{
    if (line == lastSaid_)
        return;
    lastSaid_ = line;
    qCDebug(presentLog).noquote() << line;
}

PresenterChoice::~PresenterChoice() = default;

Presenter* PresenterChoice::current(qreal ratio, QSize covered)
{
    if (X11Presenter* x11 = ownWindow())
        return x11;
    return ownSurface(ratio, covered);
}

void PresenterChoice::prepareWhenShown()
{
    ownWindow();
}

void PresenterChoice::surfaceHidden()
{
    wayland_.reset();
}

// Made again whenever Qt gives the widget a new window. When the window
// cannot take the picture's pixels, Qt paints from then on.
X11Presenter* PresenterChoice::ownWindow()
{
    // A widget not yet shown has no window, and shows its picture when it
    // gets one.
    if (!surface_.testAttribute(Qt::WA_PaintOnScreen) || !surface_.internalWinId())
        return nullptr;
    const auto window = std::uint32_t(surface_.internalWinId());
    if (!x11_ || x11_->window() != window) {
        x11_.reset();
        const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        x11_ = X11Presenter::create(x11 ? x11->connection() : nullptr, window);
        if (!x11_) {
            // X11Presenter::create says why.
            surface_.setAttribute(Qt::WA_PaintOnScreen, false);
            surface_.update();
        } else {
            say(QStringLiteral("X11: the surface shows its frames on its own window 0x%1").arg(window, 0, 16));
        }
    }
    return x11_.get();
}

// Made when the main window's surface is there to carry it, again whenever
// Qt gives the window a new surface (after a hide), and placed over the
// widget on every frame. Qt's painting stays underneath, so a frame shown
// either way is seen.
WaylandPresenter* PresenterChoice::ownSurface(qreal ratio, QSize covered)
{
    if (!onWayland_)
        return nullptr;
    QWindow* top = surface_.window()->windowHandle();
    if (!wayland_) {
        // A whole number of device pixels per surface unit: the compositor
        // scales buffers by integers only, and Qt's own scale factor
        // (QT_SCALE_FACTOR) would put the widget elsewhere on the surface.
        const qreal scale = top && top->screen() ? top->screen()->handle()->devicePixelRatio() : 0;
        if (!surface_.isVisible() || !top || !top->isExposed())
            return nullptr;
        if (scale != std::floor(scale)) {
            say(QStringLiteral("Wayland: Qt paints the surface while the screen's scale, %1, is fractional")
                    .arg(scale));
            return nullptr;
        }
        if (ratio != scale) {
            say(QStringLiteral("Wayland: Qt paints the surface while Qt's own scale factor makes its ratio %1 on "
                               "a screen of scale %2")
                    .arg(ratio)
                    .arg(scale));
            return nullptr;
        }
        QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
        wayland_ = WaylandPresenter::create(
            static_cast<wl_display*>(native->nativeResourceForIntegration("wl_display")),
            static_cast<wl_surface*>(native->nativeResourceForWindow("surface", top)));
        if (!wayland_) {
            onWayland_ = false;  // Qt paints from now on; WaylandPresenter::create says why
            return nullptr;
        }
        say(QStringLiteral("Wayland: the surface shows its frames on a subsurface of its own, at scale %1")
                .arg(scale));
    }
    const int scale = int(ratio);
    const QMargins frame = top->frameMargins();
    wayland_->place(surface_.mapTo(surface_.window(), QPoint()) + QPoint(frame.left(), frame.top()),
                    QSize(covered.width() / scale * scale, covered.height() / scale * scale), scale);
    return wayland_.get();
}
