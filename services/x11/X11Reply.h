#pragma once

#include <cstdlib>
#include <memory>

// An xcb reply, owned: xcb hands replies over to be released with free().
namespace x11reply {

struct Free {
    void operator()(void* reply) const { std::free(reply); }
};

template <typename Reply>
using Owned = std::unique_ptr<Reply, Free>;

} // namespace x11reply
