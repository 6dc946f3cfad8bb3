#pragma once

#include <cstdint>

struct wl_proxy;
struct wl_surface;
struct wl_registry;

// The client side of Wayland's stable presentation-time protocol
// (wp_presentation, version 1), the three messages the surface uses: a
// report per commit of when it was shown, the refresh interval, and the
// clock those times are on. Written out here so that the build needs no
// protocol scanner or protocol files: the messages are fixed by the stable
// protocol.
namespace presentation {

// The protocol's name for wl_registry.
inline constexpr const char* InterfaceName = "wp_presentation";

// What a report says of one commit.
struct Shown {
    std::int64_t atNs;       // when it turned to light, on the reported clock
    std::int64_t refreshNs;  // the output's refresh interval (0: unknown)
    std::uint64_t sequence;  // the output's count of refreshes (0: none)
};

// Receives a commit's report; `shown` is null when the commit was never
// shown (replaced before a refresh took it, or the surface hidden). The
// feedback object is destroyed when it returns.
using Sink = void (*)(void* data, wl_proxy* feedback, const Shown* shown);

// Binds the global wp_presentation; null on failure. clockId is set when
// the compositor names its clock (on the next round trip).
wl_proxy* bind(wl_registry* registry, std::uint32_t name, std::uint32_t* clockId);
// Asks for the report of the surface's next commit, delivered once to
// sink(data, ...); returns the feedback object (null on failure).
wl_proxy* askFor(wl_proxy* presentation, wl_surface* surface, Sink sink, void* data);
// Destroys a feedback object whose report has not come.
void drop(wl_proxy* feedback);
void destroy(wl_proxy* presentation);

} // namespace presentation
