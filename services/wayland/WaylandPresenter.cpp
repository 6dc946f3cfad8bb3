#include "services/wayland/WaylandPresenter.h"
#include "services/PresentLog.h"
#include "services/drawing/LatchPacing.h"
#include "services/wayland/PresentationTime.h"

#include <wayland-client.h>

#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <bit>
#include <cstring>
#include <limits>
#include <string_view>
#include <utility>

struct WaylandPresenter::Buffer {
    wl_buffer* buffer = nullptr;
    std::uint32_t* pixels = nullptr;
    std::size_t bytes = 0;
    bool held = false;   // attached and not yet given back by the compositor
    bool blank = true;   // never written: every pixel must be copied
    DirtyRects stale;    // shown through other buffers since this one was written

    ~Buffer()
    {
        if (buffer)
            wl_buffer_destroy(buffer);
        if (pixels)
            munmap(pixels, bytes);
    }
};

namespace {

std::int64_t nowOn(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return std::int64_t(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// A time on the compositor's presentation clock as the steady clock's
// (CLOCK_MONOTONIC, the pacing's): weston's software clock, for one, is
// CLOCK_MONOTONIC_RAW. The two move at rates within a few parts in a
// million, so their difference now holds for a frame's time.
std::int64_t steadyFrom(std::uint32_t clock, std::int64_t ns)
{
    if (clock == CLOCK_MONOTONIC)
        return ns;
    return ns - (nowOn(clockid_t(clock)) - nowOn(CLOCK_MONOTONIC));
}

// Whether a time on that clock can be read here.
bool readable(std::uint32_t clock)
{
    timespec now{};
    return clock != ~0u && clock_gettime(clockid_t(clock), &now) == 0;
}

} // namespace

struct WaylandListeners {
    static void global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                       std::uint32_t version)
    {
        auto* p = static_cast<WaylandPresenter*>(data);
        const std::string_view what(interface);
        if (what == wl_compositor_interface.name && !p->compositor_) {
            // damage_buffer came with version 4; scale with version 3.
            p->compositorVersion_ = std::min<std::uint32_t>(version, 4);
            p->compositor_ = static_cast<wl_compositor*>(
                wl_registry_bind(registry, name, &wl_compositor_interface, p->compositorVersion_));
        } else if (what == wl_subcompositor_interface.name && !p->subcompositor_) {
            p->subcompositor_ =
                static_cast<wl_subcompositor*>(wl_registry_bind(registry, name, &wl_subcompositor_interface, 1));
        } else if (what == wl_shm_interface.name && !p->shm_) {
            p->shm_ = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
        } else if (what == presentation::InterfaceName && !p->presentation_) {
            p->presentation_ = presentation::bind(registry, name, &p->presentationClock_);
        }
    }
    static void globalRemove(void*, wl_registry*, std::uint32_t) {}

    static void released(void* data, wl_buffer*)
    {
        static_cast<WaylandPresenter::Buffer*>(data)->held = false;
    }

    // A commit's report: kept until the pacing asks for it.
    static void heard(void* data, wl_proxy* feedback, const presentation::Shown* shown)
    {
        auto* p = static_cast<WaylandPresenter*>(data);
        const auto it = std::find_if(p->asked_.begin(), p->asked_.end(),
                                     [feedback](const WaylandPresenter::Asked& a) { return a.feedback == feedback; });
        if (it == p->asked_.end())
            return;
        if (shown)
            ++p->reportedShown_;
        if (p->reports_.size() < WaylandPresenter::MaxBuffers * 4) {
            if (shown)
                p->reports_.push_back({it->committedNs, true, steadyFrom(p->presentationClock_, shown->atNs),
                                       shown->refreshNs, shown->sequence});
            else
                p->reports_.push_back({it->committedNs, false, 0, 0, 0});
        }
        p->asked_.erase(it);
    }

    static constexpr wl_registry_listener registry{global, globalRemove};
    static constexpr wl_buffer_listener buffer{released};
};

std::unique_ptr<WaylandPresenter> WaylandPresenter::create(wl_display* display, wl_surface* parent)
{
    // XRGB8888 is a little-endian format: a big-endian machine's pixels
    // would need their bytes swapped, so there Qt paints.
    const char* whyNot = nullptr;
    if (std::endian::native != std::endian::little)
        whyNot = "this machine is big-endian, and shared memory buffers are little-endian XRGB8888";
    else if (!display)
        whyNot = "Qt gave no Wayland display";
    else if (!parent)
        whyNot = "Qt gave no surface for the main window";
    if (whyNot) {
        qCDebug(presentLog) << "Wayland: Qt paints the surface:" << whyNot;
        return nullptr;
    }
    std::unique_ptr<WaylandPresenter> presenter(new WaylandPresenter(display, parent));
    if (!presenter->bind())
        return nullptr;
    return presenter;
}

WaylandPresenter::WaylandPresenter(wl_display* display, wl_surface* parent)
    : display_(display)
    , parent_(parent)
{
}

bool WaylandPresenter::bind()
{
    const auto fails = [](const char* why) {
        qCDebug(presentLog) << "Wayland: Qt paints the surface:" << why;
        return false;
    };
    queue_ = wl_display_create_queue(display_);
    if (!queue_)
        return fails("no event queue of its own could be made");
    wrapper_ = static_cast<wl_display*>(wl_proxy_create_wrapper(display_));
    if (!wrapper_)
        return fails("no display wrapper could be made");
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper_), queue_);
    registry_ = wl_display_get_registry(wrapper_);
    if (!registry_)
        return fails("no registry could be made");
    wl_registry_add_listener(registry_, &WaylandListeners::registry, this);
    if (wl_display_roundtrip_queue(display_, queue_) < 0)
        return fails("the compositor did not answer the registry's round trip");
    // XRGB8888 is one of the two formats every compositor must take: no
    // need to wait for the list.
    if (!compositor_)
        return fails("the compositor offers no wl_compositor");
    if (compositorVersion_ < 3)
        return fails("the compositor's wl_compositor is older than version 3 (no buffer scale)");
    if (!subcompositor_)
        return fails("the compositor offers no wl_subcompositor");
    if (!shm_)
        return fails("the compositor offers no wl_shm");
    // The presentation clock is named in answer to the binding.
    if (presentation_ && wl_display_roundtrip_queue(display_, queue_) < 0)
        return fails("the compositor did not answer the presentation clock's round trip");
    if (timing() == Timing::Reported)
        qCDebug(presentLog) << "Wayland: the compositor reports when frames are shown, on clock" << presentationClock_;
    else
        qCDebug(presentLog) << "Wayland: the compositor reports no presentation times on a clock of this machine";
    surface_ = wl_compositor_create_surface(compositor_);
    subsurface_ = wl_subcompositor_get_subsurface(subcompositor_, surface_, parent_);
    if (!surface_ || !subsurface_)
        return fails("no subsurface could be made");
    // Commits of this surface show at once, not with the main window's.
    wl_subsurface_set_desync(subsurface_);
    // The pointer and the fingers go through to the main window's surface.
    wl_region* none = wl_compositor_create_region(compositor_);
    wl_surface_set_input_region(surface_, none);
    wl_region_destroy(none);
    return true;
}

WaylandPresenter::~WaylandPresenter()
{
    for (const Asked& a : asked_)
        presentation::drop(a.feedback);
    if (presentation_)
        presentation::destroy(presentation_);
    dropBuffers();
    if (subsurface_)
        wl_subsurface_destroy(subsurface_);
    if (surface_)
        wl_surface_destroy(surface_);
    if (shm_)
        wl_shm_destroy(shm_);
    if (subcompositor_)
        wl_subcompositor_destroy(subcompositor_);
    if (compositor_)
        wl_compositor_destroy(compositor_);
    if (registry_)
        wl_registry_destroy(registry_);
    if (wrapper_)
        wl_proxy_wrapper_destroy(wrapper_);
    if (queue_)
        wl_event_queue_destroy(queue_);
    wl_display_flush(display_);
}

void WaylandPresenter::dropBuffers()
{
    buffers_.clear();
    lastCommitted_ = nullptr;
}

void WaylandPresenter::place(QPoint onParent, QSize devicePixels, int scale)
{
    if (devicePixels != size_ || scale != scale_) {
        dropBuffers();
        damageAll_ = true;
        size_ = devicePixels;
        scale_ = scale;
        wl_surface_set_buffer_scale(surface_, scale);
        wl_region* opaque = wl_compositor_create_region(compositor_);
        wl_region_add(opaque, 0, 0, size_.width() / scale, size_.height() / scale);
        wl_surface_set_opaque_region(surface_, opaque);
        wl_region_destroy(opaque);
    }
    if (onParent != onParent_) {
        onParent_ = onParent;
        wl_subsurface_set_position(subsurface_, onParent.x(), onParent.y());
        // A subsurface moves with its parent's next commit; Qt commits only
        // when it paints, so the move is committed here.
        wl_surface_commit(parent_);
        wl_display_flush(display_);
    }
}

std::unique_ptr<WaylandPresenter::Buffer> WaylandPresenter::makeBuffer()
{
    // A pool's size is a 32-bit int on the wire: worked out in 64 bits, so
    // no size wraps, on a 32-bit machine neither.
    const std::int64_t poolBytes = std::int64_t(size_.width()) * 4 * std::int64_t(size_.height());
    if (poolBytes > std::numeric_limits<std::int32_t>::max()) {
        qCDebug(presentLog) << "Wayland: no buffer of" << size_ << "device pixels: more than a pool may hold";
        return nullptr;
    }
    const int stride = size_.width() * 4;
    const auto bytes = std::size_t(poolBytes);
    const int fd = memfd_create("mofupare-surface", MFD_CLOEXEC);
    if (fd < 0) {
        qCDebug(presentLog) << "Wayland: no buffer: memfd_create failed:" << std::strerror(errno);
        return nullptr;
    }
    auto made = std::make_unique<Buffer>();
    void* pixels = MAP_FAILED;
    if (ftruncate(fd, off_t(bytes)) == 0)
        pixels = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (pixels == MAP_FAILED) {
        qCDebug(presentLog) << "Wayland: no buffer of" << bytes << "bytes:" << std::strerror(errno);
        close(fd);
        return nullptr;
    }
    made->pixels = static_cast<std::uint32_t*>(pixels);
    made->bytes = bytes;
    wl_shm_pool* pool = wl_shm_create_pool(shm_, fd, int(bytes));
    made->buffer = wl_shm_pool_create_buffer(pool, 0, size_.width(), size_.height(), stride, WL_SHM_FORMAT_XRGB8888);
    wl_shm_pool_destroy(pool);
    close(fd);
    wl_buffer_add_listener(made->buffer, &WaylandListeners::buffer, made.get());
    return made;
}

WaylandPresenter::Buffer* WaylandPresenter::freeBuffer()
{
    // What the compositor gave back since the last frame.
    wl_display_dispatch_queue_pending(display_, queue_);
    for (const auto& b : buffers_)
        if (!b->held)
            return b.get();
    if (int(buffers_.size()) >= MaxBuffers)
        return nullptr;
    auto made = makeBuffer();
    if (!made)
        return nullptr;
    buffers_.push_back(std::move(made));
    return buffers_.back().get();
}

// Raw row copies; past the image's edges the buffer is black.
void WaylandPresenter::fill(Buffer& buffer, const QImage& image, const raster::PixelRect& rect)
{
    const int left = std::max(rect.left, 0);
    const int right = std::min(rect.right, size_.width());
    const int top = std::max(rect.top, 0);
    const int bottom = std::min(rect.bottom, size_.height());
    if (left >= right || top >= bottom)
        return;
    const int fromImage = std::clamp(image.width() - left, 0, right - left);
    for (int row = top; row < bottom; ++row) {
        std::uint32_t* to = buffer.pixels + std::size_t(row) * std::size_t(size_.width()) + left;
        int copied = 0;
        if (row < image.height()) {
            copied = fromImage;
            std::memcpy(to, reinterpret_cast<const std::uint32_t*>(image.constScanLine(row)) + left,
                        std::size_t(copied) * 4);
        }
        std::fill(to + copied, to + (right - left), 0xff000000u);
    }
}

bool WaylandPresenter::put(const QImage& image, const std::vector<QRect>& rects)
{
    if (size_.isEmpty())
        return true;
    Buffer* buffer = freeBuffer();
    if (!buffer)
        return false;
    if (buffer->blank) {
        fill(*buffer, image, {0, 0, size_.width(), size_.height()});
        buffer->blank = false;
    } else {
        for (const raster::PixelRect& r : buffer->stale)
            fill(*buffer, image, r);
    }
    buffer->stale.clear();
    for (const QRect& q : rects) {
        const raster::PixelRect r{q.left(), q.top(), q.left() + q.width(), q.top() + q.height()};
        fill(*buffer, image, r);
        for (const auto& other : buffers_)
            if (other.get() != buffer && !other->blank)
                other->stale.add(r);
    }
    wl_surface_attach(surface_, buffer->buffer, 0, 0);
    // The first frame of a size: what the compositor shows so far is of
    // another size, or nothing.
    const std::vector<QRect> whole{QRect(QPoint(0, 0), size_)};
    for (const QRect& q : std::exchange(damageAll_, false) ? whole : rects) {
        if (compositorVersion_ >= 4) {
            wl_surface_damage_buffer(surface_, q.x(), q.y(), q.width(), q.height());
        } else {
            const int left = q.left() / scale_;
            const int top = q.top() / scale_;
            const int right = (q.left() + q.width() + scale_ - 1) / scale_;
            const int bottom = (q.top() + q.height() + scale_ - 1) / scale_;
            wl_surface_damage(surface_, left, top, right - left, bottom - top);
        }
    }
    askWhenShown();
    wl_surface_commit(surface_);
    // Qt flushes its own requests when its loop is about to sleep, and this
    // commit may come after that.
    wl_display_flush(display_);
    buffer->held = true;
    lastCommitted_ = buffer;
    ++commits_;
    return true;
}

Presenter::Timing WaylandPresenter::timing() const
{
    return presentation_ && readable(presentationClock_) ? Timing::Reported : Timing::Untold;
}

// Asks when the commit about to be made is shown. A compositor that
// answers nothing (a hidden surface may wait) is not asked without end.
void WaylandPresenter::askWhenShown()
{
    if (timing() != Timing::Reported || asked_.size() >= MaxBuffers * 4)
        return;
    if (wl_proxy* feedback = presentation::askFor(presentation_, surface_, &WaylandListeners::heard, this))
        asked_.push_back({feedback, nowOn(CLOCK_MONOTONIC)});
}

void WaylandPresenter::reportShownFrames(LatchPacing& latch)
{
    wl_display_dispatch_queue_pending(display_, queue_);
    for (const Report& r : reports_) {
        if (r.shown)
            latch.presented(r.committedNs, r.shownNs, r.refreshNs, r.sequence);
        else
            latch.discarded(r.committedNs);
    }
    reports_.clear();
}

QImage WaylandPresenter::lastCommitted() const
{
    if (!lastCommitted_)
        return {};
    return QImage(reinterpret_cast<const uchar*>(lastCommitted_->pixels), size_.width(), size_.height(),
                  size_.width() * 4, QImage::Format_RGB32)
        .copy();
}
