/*
 * Talks to the Wayland presentation-time protocol through hand-built interface tables. bind
 * attaches a listener that writes the compositor's clock id into the caller's integer. askFor
 * sends a feedback request for a surface and attaches a heap Pending carrying the caller's sink.
 * That feedback's presented or discarded event hands the report, or null, to the sink, then frees
 * the Pending and destroys the proxy. drop does the same freeing for a feedback whose event has
 * not yet arrived, so each feedback must end through exactly one of these paths.
 */
#include "services/wayland/PresentationTime.h"

#include <wayland-client.h>


namespace presentation {
namespace {

// The protocol's two interfaces, as wl_interface tables: each message's
// name, signature and the interfaces of its object arguments.
extern const wl_interface feedbackInterface;

// Seven empty slots, one per argument of the longest message, presented, whose arguments are all
// plain integers.
const wl_interface* noTypes[7] = {};
// Follows the "on" signature of feedback: the surface object, then the new feedback object.
const wl_interface* feedbackRequestTypes[] = {&wl_surface_interface, &feedbackInterface};
const wl_interface* syncOutputTypes[] = {&wl_output_interface};

const wl_message presentationRequests[] = {
    {"destroy", "", noTypes},
    {"feedback", "on", feedbackRequestTypes},
};
const wl_message presentationEvents[] = {
    {"clock_id", "u", noTypes},
};
const wl_message feedbackEvents[] = {
    {"sync_output", "o", syncOutputTypes},
    {"presented", "uuuuuuu", noTypes},
    {"discarded", "", noTypes},
};

// Version 1, two requests and one event; the feedback interface has no requests, only the three
// events below.
const wl_interface presentationInterface = {"wp_presentation", 1, 2, presentationRequests, 1, presentationEvents};
const wl_interface feedbackInterface = {"wp_presentation_feedback", 1, 0, nullptr, 3, feedbackEvents};

// Each opcode is the request's index in presentationRequests.
constexpr std::uint32_t DestroyOpcode = 0;
constexpr std::uint32_t FeedbackOpcode = 1;

// Listener tables in the order of the events above.
struct PresentationListener {
    // Field order must match the event order in the interface tables, since the library calls
    // listeners by event index.
    void (*clockId)(void* data, wl_proxy* presentation, std::uint32_t clock);
};
struct FeedbackListener {
    void (*syncOutput)(void* data, wl_proxy* feedback, wl_proxy* output);
    void (*presented)(void* data, wl_proxy* feedback, std::uint32_t secondsHigh, std::uint32_t secondsLow,
                      std::uint32_t nanoseconds, std::uint32_t refreshNs, std::uint32_t sequenceHigh,
                      std::uint32_t sequenceLow, std::uint32_t flags);
    void (*discarded)(void* data, wl_proxy* feedback);
};

// One commit's request for its report.
struct Pending {
    Sink sink;
    void* data;
};

void clockId(void* data, wl_proxy*, std::uint32_t clock)
{
    *static_cast<std::uint32_t*>(data) = clock;
}

void syncOutput(void*, wl_proxy*, wl_proxy*) {}

void presented(void* data, wl_proxy* feedback, std::uint32_t secondsHigh, std::uint32_t secondsLow,
               std::uint32_t nanoseconds, std::uint32_t refreshNs, std::uint32_t sequenceHigh, std::uint32_t sequenceLow,
               std::uint32_t)
{
    auto* pending = static_cast<Pending*>(data);
    // For example, secondsHigh 1, secondsLow 0 and nanoseconds 5 give 4294967296 seconds and a
    // time of 4294967296000000005 ns, which still fits in int64.
    const std::int64_t seconds = std::int64_t((std::uint64_t(secondsHigh) << 32) | secondsLow);
    const Shown shown{seconds * 1'000'000'000 + std::int64_t(nanoseconds), std::int64_t(refreshNs),
                      (std::uint64_t(sequenceHigh) << 32) | sequenceLow};
    // The sink sees the feedback proxy before it is destroyed and must not keep it after
    // returning.
    pending->sink(pending->data, feedback, &shown);
    delete pending;
    wl_proxy_destroy(feedback);
}

void discarded(void* data, wl_proxy* feedback)
{
    auto* pending = static_cast<Pending*>(data);
    // A null report tells the sink this commit was never shown.
    pending->sink(pending->data, feedback, nullptr);
    delete pending;
    wl_proxy_destroy(feedback);
}

const PresentationListener presentationListener{clockId};
const FeedbackListener feedbackListener{syncOutput, presented, discarded};

} // namespace

wl_proxy* bind(wl_registry* registry, std::uint32_t name, std::uint32_t* clock)
{
    auto* presentation = static_cast<wl_proxy*>(wl_registry_bind(registry, name, &presentationInterface, 1));
    if (presentation)
        wl_proxy_add_listener(presentation, reinterpret_cast<void (**)(void)>(const_cast<PresentationListener*>(
                                                &presentationListener)),
                              clock);
    return presentation;
}

wl_proxy* askFor(wl_proxy* presentation, wl_surface* surface, Sink sink, void* data)
{
    wl_proxy* feedback = wl_proxy_marshal_flags(presentation, FeedbackOpcode, &feedbackInterface,
                                                wl_proxy_get_version(presentation), 0, surface, nullptr);
    if (!feedback)
        return nullptr;
    auto* pending = new Pending{sink, data};
    wl_proxy_add_listener(feedback,
                          reinterpret_cast<void (**)(void)>(const_cast<FeedbackListener*>(&feedbackListener)), pending);
    return feedback;
}

void drop(wl_proxy* feedback)
{
    // The user data is the Pending that askFor attached.
    delete static_cast<Pending*>(wl_proxy_get_user_data(feedback));
    wl_proxy_destroy(feedback);
}

void destroy(wl_proxy* presentation)
{
    // The destroy flag sends the request and frees the proxy in one call, so presentation is
    // invalid afterwards.
    wl_proxy_marshal_flags(presentation, DestroyOpcode, nullptr, wl_proxy_get_version(presentation),
                           WL_MARSHAL_FLAG_DESTROY);
}

} // namespace presentation
