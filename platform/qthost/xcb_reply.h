// An xcb reply, freed with the C library's free as xcb asks.
#pragma once

#include <cstdlib>
#include <memory>

namespace win32layer {

struct FreeXcbReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename T>
using XcbReply = std::unique_ptr<T, FreeXcbReply>;

} // namespace win32layer
