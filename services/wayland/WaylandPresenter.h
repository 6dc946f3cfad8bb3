#pragma once

#include "services/Presenter.h"
#include "services/drawing/DirtyRects.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <memory>
#include <vector>

struct wl_buffer;
struct wl_proxy;
struct wl_compositor;
struct wl_display;
struct wl_event_queue;
struct wl_registry;
struct wl_shm;
struct wl_subcompositor;
struct wl_subsurface;
struct wl_surface;

// Shows parts of an RGB32 image on Wayland through a surface of its own,
// placed over the drawing area as a subsurface of the main window's surface
// and committed on its own (desynchronised) whenever a frame is shown.
//
// Qt's Wayland backing store paints the whole window per frame, and while
// the compositor still holds its last buffer it first copies the whole
// window into a fresh one: showing every pointer event at once that way
// costs about twice the CPU of a window that shows nothing. Here a frame
// copies only what changed since each buffer was last written, into one of
// a few shared-memory buffers the compositor has given back, and costs one
// attach, damage and commit.
//
// The surface takes no input (its input region is empty), so the pointer
// and the fingers stay with the main window's surface, where Qt reads them.
// Its requests and the compositor's answers go through an event queue of
// its own, so Qt's queue never sees them and no Qt thread waits on them.
//
// Where the compositor offers presentation feedback (wp_presentation) on
// the steady clock, every commit asks when it was shown, and the answers
// teach the frame pacing the compositor's refreshes and deadline.
class WaylandPresenter final : public Presenter {
public:
    // Null when the compositor lacks what this needs (subsurfaces, and
    // shared memory in XRGB8888, which every compositor must offer), and on
    // a big-endian machine.
    static std::unique_ptr<WaylandPresenter> create(wl_display* display, wl_surface* parent);
    ~WaylandPresenter() override;
    WaylandPresenter(const WaylandPresenter&) = delete;
    WaylandPresenter& operator=(const WaylandPresenter&) = delete;

    // Where the drawing area lies on the parent surface (its coordinates),
    // how many device pixels it covers and the integer scale between the
    // two. A new place takes effect with the parent's next commit, which is
    // made here; a new size starts every buffer over.
    void place(QPoint onParent, QSize devicePixels, int scale);

    // One commit of the surface. False when every buffer is still held by
    // the compositor.
    bool put(const QImage& image, const std::vector<QRect>& rects) override;
    bool replacesQtPainting() const override { return false; }
    Timing timing() const override;
    void reportShownFrames(LatchPacing& latch) override;

    // For tests: how many commits were made, and the pixels of the buffer
    // committed last (null before the first commit).
    int commits() const { return commits_; }
    // For tests: how many commits the compositor reported shown.
    int reportedShown() const { return reportedShown_; }
    QImage lastCommitted() const;

    // Buffers made at most; a compositor holding more than this many at
    // once is waited for instead.
    static constexpr int MaxBuffers = 4;

private:
    struct Buffer;
    WaylandPresenter(wl_display* display, wl_surface* parent);
    bool bind();
    Buffer* freeBuffer();
    std::unique_ptr<Buffer> makeBuffer();
    void fill(Buffer& buffer, const QImage& image, const raster::PixelRect& rect);
    void dropBuffers();
    void askWhenShown();

    wl_display* display_;
    wl_surface* parent_;
    wl_event_queue* queue_ = nullptr;
    wl_display* wrapper_ = nullptr;  // the display as seen from queue_
    wl_registry* registry_ = nullptr;
    wl_compositor* compositor_ = nullptr;
    std::uint32_t compositorVersion_ = 0;
    wl_subcompositor* subcompositor_ = nullptr;
    wl_shm* shm_ = nullptr;
    wl_surface* surface_ = nullptr;
    wl_subsurface* subsurface_ = nullptr;
    wl_proxy* presentation_ = nullptr;
    std::uint32_t presentationClock_ = ~0u;  // none named yet

    QPoint onParent_{0, 0};
    QSize size_;
    int scale_ = 1;
    bool damageAll_ = true;
    std::vector<std::unique_ptr<Buffer>> buffers_;
    Buffer* lastCommitted_ = nullptr;
    int commits_ = 0;

    // Commits whose report has not come, and reports not yet handed on.
    struct Asked {
        wl_proxy* feedback;
        std::int64_t committedNs;
    };
    struct Report {
        std::int64_t committedNs;
        bool shown;  // or replaced unseen
        std::int64_t shownNs, refreshNs;
        std::uint64_t sequence;
    };
    std::vector<Asked> asked_;
    std::vector<Report> reports_;
    int reportedShown_ = 0;

    friend struct WaylandListeners;
};
