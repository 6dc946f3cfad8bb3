#include "services/x11/X11Presenter.h"
#include "services/PresentLog.h"
#include "services/x11/X11PixelOrder.h"
#include "services/x11/X11Reply.h"
#include "services/x11/X11Visual.h"

#include <QRegion>

#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <sys/socket.h>
#include <sys/uio.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// Window coordinates are 16-bit on the wire.
const QRect WireLimit(0, 0, 32767, 32767);
// Pixels per request at most: a full repaint of a large window goes in
// several requests, and the buffer that gathers one stays small.
constexpr std::size_t RequestBytesCap = 256 * 1024;

using x11reply::Owned;

// Why the window cannot take the image's pixels as they are, from the
// server's own word on pixels (its setup, and the window's depth and
// visual); empty when it can.
QString whyNotRgb32(xcb_connection_t* c, std::uint32_t window)
{
    const Owned<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr));
    const xcb_visualtype_t* visual = x11visual::ofWindow(c, window);
    if (!geometry || !visual)
        return QStringLiteral("the window's geometry or visual could not be read");
    const xcb_setup_t* setup = xcb_get_setup(c);
    std::uint8_t depth24BitsPerPixel = 0;
    for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f))
        if (f.data->depth == 24)
            depth24BitsPerPixel = f.data->bits_per_pixel;
    const x11pixels::ServerPixels server{xcb_image_order_t(setup->image_byte_order), geometry->depth,
                                         depth24BitsPerPixel, visual->_class, visual->red_mask,
                                         visual->green_mask, visual->blue_mask};
    const char* why = x11pixels::whyNotRgb32(server, x11pixels::MachineOrder);
    if (!why)
        return {};
    return QStringLiteral("%1 (depth %2, %3 first, %4 bits per pixel at depth 24, visual class %5, masks %6 %7 %8)")
        .arg(QLatin1String(why))
        .arg(geometry->depth)
        .arg(server.imageByteOrder == XCB_IMAGE_ORDER_LSB_FIRST ? "least significant byte" : "most significant byte")
        .arg(depth24BitsPerPixel)
        .arg(visual->_class)
        .arg(visual->red_mask, 0, 16)
        .arg(visual->green_mask, 0, 16)
        .arg(visual->blue_mask, 0, 16);
}

} // namespace

std::unique_ptr<X11Presenter> X11Presenter::create(xcb_connection_t* c, std::uint32_t window)
{
    QString whyNot;
    if (!c)
        whyNot = QStringLiteral("there is no X connection");
    else if (!window)
        whyNot = QStringLiteral("the surface has no window");
    else if (xcb_connection_has_error(c))
        whyNot = QStringLiteral("the X connection has failed");
    else
        whyNot = whyNotRgb32(c, window);
    if (!whyNot.isEmpty()) {
        qCDebug(presentLog).noquote() << "X11: Qt paints the surface:" << whyNot;
        return nullptr;
    }
    const std::uint32_t gc = xcb_generate_id(c);
    const std::uint32_t values[] = {0, 0};  // foreground black; no GraphicsExpose events
    xcb_create_gc(c, gc, window, XCB_GC_FOREGROUND | XCB_GC_GRAPHICS_EXPOSURES, values);
    const std::size_t maxRequestBytes =
        std::min(RequestBytesCap, std::size_t(xcb_get_maximum_request_length(c)) * 4);
    return std::unique_ptr<X11Presenter>(new X11Presenter(c, window, gc, maxRequestBytes));
}

X11Presenter::X11Presenter(xcb_connection_t* c, std::uint32_t window, std::uint32_t gc, std::size_t maxRequestBytes)
    : connection_(c), window_(window), gc_(gc), maxRequestBytes_(maxRequestBytes), compositor_(c, window)
{
}

Presenter::Timing X11Presenter::timing() const
{
    const auto now = std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
    return compositor_.runs(now.count()) ? Timing::XCompositor : Timing::Untold;
}

X11Presenter::~X11Presenter()
{
    xcb_free_gc(connection_, gc_);
    xcb_flush(connection_);
}

bool X11Presenter::put(const QImage& image, const std::vector<QRect>& rects)
{
    if (putDirect(image, rects))
        return true;
    const QRect kept = image.rect() & WireLimit;
    for (const QRect& r : rects) {
        copy(image, r & kept);
        if (!kept.contains(r))
            for (const QRect& beyond : QRegion(r & WireLimit).subtracted(kept))
                blacken(beyond);
    }
    xcb_flush(connection_);
    return true;
}

void X11Presenter::copy(const QImage& image, const QRect& r)
{
    if (r.isEmpty())
        return;
    constexpr std::size_t RequestHeader = 24;
    const std::size_t rowBytes = std::size_t(r.width()) * sizeof(std::uint32_t);
    const int rowsPerRequest = int(std::max<std::size_t>(1, (maxRequestBytes_ - RequestHeader) / rowBytes));
    for (int top = r.top(); top <= r.bottom(); top += rowsPerRequest) {
        const int rows = std::min(rowsPerRequest, r.bottom() + 1 - top);
        rows_.resize(std::size_t(r.width()) * std::size_t(rows));
        for (int y = 0; y < rows; ++y)
            std::memcpy(rows_.data() + std::size_t(y) * std::size_t(r.width()),
                        reinterpret_cast<const std::uint32_t*>(image.constScanLine(top + y)) + r.left(), rowBytes);
        xcb_put_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, window_, gc_, std::uint16_t(r.width()),
                      std::uint16_t(rows), std::int16_t(r.left()), std::int16_t(top), 0, 24,
                      std::uint32_t(rowBytes * std::size_t(rows)), reinterpret_cast<const std::uint8_t*>(rows_.data()));
    }
}

void X11Presenter::blacken(const QRect& r)
{
    const xcb_rectangle_t box{std::int16_t(r.x()), std::int16_t(r.y()), std::uint16_t(r.width()),
                              std::uint16_t(r.height())};
    xcb_poly_fill_rectangle(connection_, window_, gc_, 1, &box);
}

namespace {

// A PutImage request as the server reads it from a client of the host's
// byte order: 6 words of header, then the rows (32-bit pixels need no pad).
constexpr std::uint32_t PutImageOpcode = 72;
constexpr std::size_t PutImageHeaderWords = 6;
// The length field is 16 bits of words; bigger requests go through xcb.
constexpr std::size_t DirectRequestWords = 0xffff;

} // namespace

bool X11Presenter::putDirect(const QImage& image, const std::vector<QRect>& rects)
{
    // The request words below are written in this machine's order, which
    // the server takes as the client's: only the little-endian layout is
    // built here.
    if constexpr (x11pixels::MachineOrder != XCB_IMAGE_ORDER_LSB_FIRST)
        return false;
    const QRect kept = image.rect() & WireLimit;
    std::size_t words = 0;
    for (const QRect& r : rects) {
        const std::size_t request = PutImageHeaderWords + std::size_t(r.width()) * std::size_t(r.height());
        if (r.isEmpty() || !kept.contains(r) || request > DirectRequestWords)
            return false;
        words += request;
    }
    if (words * sizeof(std::uint32_t) > maxRequestBytes_)
        return false;
    wire_.resize(words);
    std::uint32_t* at = wire_.data();
    for (const QRect& r : rects) {
        const auto length = std::uint32_t(PutImageHeaderWords + std::size_t(r.width()) * std::size_t(r.height()));
        *at++ = PutImageOpcode | std::uint32_t(XCB_IMAGE_FORMAT_Z_PIXMAP) << 8 | length << 16;
        *at++ = window_;
        *at++ = gc_;
        *at++ = std::uint32_t(r.width()) | std::uint32_t(r.height()) << 16;
        *at++ = std::uint32_t(std::uint16_t(r.x())) | std::uint32_t(std::uint16_t(r.y())) << 16;
        *at++ = 24u << 8;  // no left pad, depth 24
        for (int y = r.top(); y <= r.bottom(); ++y) {
            std::memcpy(at, reinterpret_cast<const std::uint32_t*>(image.constScanLine(y)) + r.left(),
                        std::size_t(r.width()) * sizeof(std::uint32_t));
            at += r.width();
        }
    }

    // Another thread that wants to write calls giveSocketBack, which waits
    // for this write to end; xcb_take_socket may call it on this thread.
    const std::lock_guard<std::recursive_mutex> lock(writing_);
    std::uint64_t sent = 0;
    if (!xcb_take_socket(connection_, &X11Presenter::giveSocketBack, this, 0, &sent))
        return false;
    const auto* bytes = reinterpret_cast<const char*>(wire_.data());
    const std::size_t total = words * sizeof(std::uint32_t);
    const ssize_t written = ::send(xcb_get_file_descriptor(connection_), bytes, total, MSG_NOSIGNAL);
    // What the socket did not take now (it is non-blocking), xcb writes
    // when it can; either way xcb counts the requests, so the sequence
    // numbers of replies and errors stay right.
    const std::size_t done = written > 0 ? std::size_t(written) : 0;
    iovec rest{const_cast<char*>(bytes) + done, total - done};
    xcb_writev(connection_, &rest, rest.iov_len ? 1 : 0, rects.size());
    return true;
}

// Called by xcb (any thread) before it writes on the socket again.
void X11Presenter::giveSocketBack(void* presenter)
{
    const std::lock_guard<std::recursive_mutex> lock(static_cast<X11Presenter*>(presenter)->writing_);
}
