// Text handed back in a caller's buffer, as the Win32 calls that fill one do it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>

namespace win32layer {

// Copies as much of the text as fits with its terminating NUL, and returns the bytes
// copied (the NUL not counted). The buffer must hold at least one byte.
inline std::size_t CopyToBuffer(std::string_view text, char* buffer, std::size_t size)
{
    std::size_t n = std::min(text.size(), size - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return n;
}

} // namespace win32layer
