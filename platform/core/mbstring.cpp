// The C runtime's multibyte string search, for UTF-8 text. Plain C++.
#include "win32/mbstring.h"

#include <cstring>

namespace {

// The length of the UTF-8 character that the byte begins; a stray byte counts as one.
size_t CharLength(unsigned char lead)
{
    if (lead >= 0xF0 && lead < 0xF8)
        return 4;
    if (lead >= 0xE0)
        return lead < 0xF0 ? 3 : 1;
    if (lead >= 0xC0)
        return 2;
    return 1;
}

} // namespace

unsigned char* _mbsstr(const unsigned char* text, const unsigned char* pattern)
{
    if (!text || !pattern)
        return nullptr;
    const char* haystack = reinterpret_cast<const char*>(text);
    const char* needle = reinterpret_cast<const char*>(pattern);
    size_t needleLength = std::strlen(needle);
    for (const char* at = haystack;;) {
        if (std::strncmp(at, needle, needleLength) == 0)
            return reinterpret_cast<unsigned char*>(const_cast<char*>(at));
        if (*at == '\0')
            return nullptr;
        // Never past the terminating zero, even after a character cut short.
        size_t step = CharLength(static_cast<unsigned char>(*at));
        for (size_t i = 0; i < step && *at; ++i)
            ++at;
    }
}
