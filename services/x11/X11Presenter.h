#pragma once

#include "services/Presenter.h"
#include "services/x11/X11Compositor.h"

#include <QImage>
#include <QRect>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

struct xcb_connection_t;

// Shows parts of an RGB32 image on an X11 window with core PutImage
// requests, written to the server at once and never waited on.
//
// This is the surface's way to the screen on X11: it costs one socket write
// per frame, where Qt's shared-memory backing store first waits for the
// server to finish the last upload (a round trip that wakes two threads)
// and paints through a QPainter. The server may read the pixels a moment
// after they were sent, so nothing here needs them to stay unchanged.
//
// A frame shows every pointer event at once, so its cost is paid per event.
// An ordinary frame (a few small rectangles inside the image) is therefore
// written as the server reads it, in one writev on the connection's socket
// taken over from xcb (xcb_take_socket, as Xlib shares a connection): xcb's
// own flush first polls the socket, a second system call per frame. Large
// frames, and rectangles reaching past the image, go through xcb.
class X11Presenter final : public Presenter {
public:
    // Null when the window cannot take the image's pixels as they are: its
    // visual must be 24-bit TrueColor, 0xRRGGBB in 32-bit pixels of this
    // machine's byte order, which is what QImage::Format_RGB32 holds
    // (X11PixelOrder.h).
    static std::unique_ptr<X11Presenter> create(xcb_connection_t* connection, std::uint32_t window);
    ~X11Presenter() override;
    X11Presenter(const X11Presenter&) = delete;
    X11Presenter& operator=(const X11Presenter&) = delete;

    std::uint32_t window() const { return window_; }

    // The rectangles are in the window's coordinates; large ones go in as
    // many requests as the server's request size limit needs. Always true:
    // the server takes every request.
    bool put(const QImage& image, const std::vector<QRect>& rects) override;
    bool replacesQtPainting() const override { return true; }
    // XCompositor while a compositor runs on the window's screen.
    Timing timing() const override;

private:
    X11Presenter(xcb_connection_t* connection, std::uint32_t window, std::uint32_t gc, std::size_t maxRequestBytes);
    void copy(const QImage& image, const QRect& rect);
    void blacken(const QRect& rect);
    bool putDirect(const QImage& image, const std::vector<QRect>& rects);
    static void giveSocketBack(void* presenter);

    xcb_connection_t* connection_;
    std::uint32_t window_;
    std::uint32_t gc_;
    std::size_t maxRequestBytes_;
    mutable X11Compositor compositor_;  // asked again as frames go out
    std::vector<std::uint32_t> rows_;  // one request's pixels, reused
    std::vector<std::uint32_t> wire_;  // a frame's requests as written, reused
    // Held while this presenter writes to the socket itself; xcb waits on it
    // before another thread may write again.
    std::recursive_mutex writing_;
};
