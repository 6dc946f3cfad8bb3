/*
 * Sends a QImage's pixels straight to an X11 window over xcb. create first checks that the
 * window's visual keeps each pixel as a 32-bit RGB word in the server's byte order, so rows can be
 * copied unchanged, and it makes a black graphics context. put sends each changed rectangle as
 * PutImage requests sized to the server's limit, fills with black any part that lies outside the
 * image, and flushes once at the end. A row buffer kept in the object is reused from one request
 * to the next.
 */
#include "services/X11Presenter.h"

#include <QRegion>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// Window coordinates are 16-bit on the wire.
const QRect WireLimit(0, 0, 32767, 32767);
// Pixels per request at most: a full repaint of a large window goes in
// several requests, and the buffer that gathers one stays small.
constexpr std::size_t RequestBytesCap = 256 * 1024;

// xcb hands replies over to be released with free().
struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename Reply>
using Owned = std::unique_ptr<Reply, FreeReply>;

// True only for a depth-24 window whose visual is TrueColor with red, green and blue in bytes 2, 1
// and 0, on a server that takes images least significant byte first and stores depth-24 pixmaps at
// 32 bits per pixel; then a pixel word goes on the wire exactly as the image holds it.
bool takesRgb32(xcb_connection_t* c, std::uint32_t window)
{
    const Owned<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr));
    const Owned<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr));
    if (!attributes || !geometry || geometry->depth != 24)
        return false;
    const xcb_setup_t* setup = xcb_get_setup(c);
    if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST)
        return false;
    bool fourBytes = false;
    // Where several formats list depth 24, the last one decides.
    for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f))
        if (f.data->depth == 24)
            fourBytes = f.data->bits_per_pixel == 32;
    if (!fourBytes)
        return false;
    // The window's visual id is looked up on every screen and depth; an id found nowhere rejects
    // the window.
    for (auto s = xcb_setup_roots_iterator(setup); s.rem; xcb_screen_next(&s))
        for (auto d = xcb_screen_allowed_depths_iterator(s.data); d.rem; xcb_depth_next(&d))
            for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v))
                if (v.data->visual_id == attributes->visual)
                    return v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR && v.data->red_mask == 0xff0000
                        && v.data->green_mask == 0xff00 && v.data->blue_mask == 0xff;
    return false;
}

} // namespace

std::unique_ptr<X11Presenter> X11Presenter::create(xcb_connection_t* c, std::uint32_t window)
{
    if (!c || !window || xcb_connection_has_error(c) || !takesRgb32(c, window))
        return nullptr;
    const std::uint32_t gc = xcb_generate_id(c);
    const std::uint32_t values[] = {0, 0};  // foreground black; no GraphicsExpose events
    xcb_create_gc(c, gc, window, XCB_GC_FOREGROUND | XCB_GC_GRAPHICS_EXPOSURES, values);
    // The server counts its maximum in 4-byte units: 65535 units without big requests give 262140
    // bytes, just under the 262144-byte cap.
    const std::size_t maxRequestBytes =
        std::min(RequestBytesCap, std::size_t(xcb_get_maximum_request_length(c)) * 4);
    return std::unique_ptr<X11Presenter>(new X11Presenter(c, window, gc, maxRequestBytes));
}

X11Presenter::X11Presenter(xcb_connection_t* c, std::uint32_t window, std::uint32_t gc, std::size_t maxRequestBytes)
    : connection_(c), window_(window), gc_(gc), maxRequestBytes_(maxRequestBytes)
{
}

X11Presenter::~X11Presenter()
{
    xcb_free_gc(connection_, gc_);
    // The flush makes the free reach the server now, not with some later request.
    xcb_flush(connection_);
}

void X11Presenter::put(const QImage& image, const std::vector<QRect>& rects)
{
    // Pixels past the image or past 16-bit coordinates are never read from the image.
    const QRect kept = image.rect() & WireLimit;
    for (const QRect& r : rects) {
        copy(image, r & kept);
        // For an 800x600 image and a 200x200 rectangle at (700,500), the 100x100 part inside is
        // copied, and the L-shaped rest, split into rectangles by QRegion, is filled black.
        if (!kept.contains(r))
            for (const QRect& beyond : QRegion(r & WireLimit).subtracted(kept))
                blacken(beyond);
    }
    // One flush covers all the rectangles, so they leave together.
    xcb_flush(connection_);
}

void X11Presenter::copy(const QImage& image, const QRect& r)
{
    if (r.isEmpty())
        return;
    // The bytes a PutImage request takes before its pixel data.
    constexpr std::size_t RequestHeader = 24;
    const std::size_t rowBytes = std::size_t(r.width()) * sizeof(std::uint32_t);
    // For a 1000-pixel-wide rectangle under the 256 KiB cap, rowBytes is 4000 and (262144 - 24) /
    // 4000 gives 65 rows per request; the max keeps this at one row or more.
    const int rowsPerRequest = int(std::max<std::size_t>(1, (maxRequestBytes_ - RequestHeader) / rowBytes));
    for (int top = r.top(); top <= r.bottom(); top += rowsPerRequest) {
        // The last request takes only the rows that are left.
        const int rows = std::min(rowsPerRequest, r.bottom() + 1 - top);
        rows_.resize(std::size_t(r.width()) * std::size_t(rows));
        for (int y = 0; y < rows; ++y)
            std::memcpy(rows_.data() + std::size_t(y) * std::size_t(r.width()),
                        reinterpret_cast<const std::uint32_t*>(image.constScanLine(top + y)) + r.left(), rowBytes);
        // The 16-bit casts fit because r lies within WireLimit.
        xcb_put_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, window_, gc_, std::uint16_t(r.width()),
                      std::uint16_t(rows), std::int16_t(r.left()), std::int16_t(top), 0, 24,
                      std::uint32_t(rowBytes * std::size_t(rows)), reinterpret_cast<const std::uint8_t*>(rows_.data()));
    }
}

void X11Presenter::blacken(const QRect& r)
{
    const xcb_rectangle_t box{std::int16_t(r.x()), std::int16_t(r.y()), std::uint16_t(r.width()),
                              std::uint16_t(r.height())};
    // Fills with the context's foreground, which create set to black.
    xcb_poly_fill_rectangle(connection_, window_, gc_, 1, &box);
}
