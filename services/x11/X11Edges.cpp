#include "services/x11/X11Edges.h"
#include "services/x11/X11Visual.h"

#include <QColor>
#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <cmath>
#include <optional>

namespace {

xcb_connection_t* connectionOf(const QWidget* widget)
{
    if (!widget->internalWinId())
        return nullptr;
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// One colour channel placed in a TrueColor pixel's mask.
std::uint32_t channel(int value, std::uint32_t mask)
{
    if (!mask)
        return 0;
    int shift = 0;
    while (!(mask >> shift & 1))
        ++shift;
    const std::uint32_t top = mask >> shift;
    return std::uint32_t(std::lround(value * double(top) / 255)) << shift;
}

// The colour as a pixel of the window's visual, when that visual keeps its
// colours in fixed masks (TrueColor); nothing for a colour map.
std::optional<std::uint32_t> pixelOf(xcb_connection_t* c, std::uint32_t window, const QColor& colour)
{
    const xcb_visualtype_t* visual = x11visual::ofWindow(c, window);
    if (!visual || visual->_class != XCB_VISUAL_CLASS_TRUE_COLOR)
        return std::nullopt;
    return channel(colour.red(), visual->red_mask) | channel(colour.green(), visual->green_mask)
        | channel(colour.blue(), visual->blue_mask);
}

} // namespace

namespace x11edges {

void coverTouchedPixels(QWidget* child)
{
    xcb_connection_t* c = connectionOf(child);
    if (!c)
        return;
    // Qt placed the window's top-left corner at the nearest device pixel;
    // the far edges go to the next device pixel boundary at or past the
    // logical ones.
    const qreal ratio = child->devicePixelRatioF();
    const QRect logical = child->geometry();
    const auto left = long(std::lround(logical.x() * ratio));
    const auto top = long(std::lround(logical.y() * ratio));
    const auto right = long(std::ceil((logical.x() + logical.width()) * ratio));
    const auto bottom = long(std::ceil((logical.y() + logical.height()) * ratio));
    if (right <= left || bottom <= top)
        return;
    const std::uint32_t size[] = {std::uint32_t(right - left), std::uint32_t(bottom - top)};
    xcb_configure_window(c, std::uint32_t(child->internalWinId()),
                         XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
    xcb_flush(c);
}

void setUncoveredColour(QWidget* topLevel, const QColor& colour)
{
    xcb_connection_t* c = connectionOf(topLevel);
    if (!c)
        return;
    const auto window = std::uint32_t(topLevel->internalWinId());
    if (const std::optional<std::uint32_t> pixel = pixelOf(c, window, colour)) {
        xcb_change_window_attributes(c, window, XCB_CW_BACK_PIXEL, &*pixel);
        xcb_flush(c);
    }
}

} // namespace x11edges
