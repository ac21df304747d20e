// What the test libraries that stand in for the C library's open() share: the real
// function past them, and the mode argument that only some flags pass. Defining
// INTERPOSE_OPEN(through) makes open() and open64() both call
// through(real, path, flags, mode), which opens with real.
#pragma once

#include <dlfcn.h>
#include <fcntl.h>

#include <cstdarg>

namespace interposed_open {

using OpenFunction = int (*)(const char*, int, ...);

inline OpenFunction Real(const char* name) { return reinterpret_cast<OpenFunction>(dlsym(RTLD_NEXT, name)); }

// Only a file being made has a mode.
inline mode_t ModeOf(int flags, va_list arguments)
{
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? va_arg(arguments, mode_t) : 0;
}

} // namespace interposed_open

#define INTERPOSE_OPEN_AS(name, through)                                                                               \
    extern "C" int name(const char* path, int flags, ...)                                                              \
    {                                                                                                                  \
        static const interposed_open::OpenFunction real = interposed_open::Real(#name);                                \
        va_list arguments;                                                                                             \
        va_start(arguments, flags);                                                                                    \
        const mode_t mode = interposed_open::ModeOf(flags, arguments);                                                 \
        va_end(arguments);                                                                                             \
        return through(real, path, flags, mode);                                                                       \
    }

#define INTERPOSE_OPEN(through)                                                                                        \
    INTERPOSE_OPEN_AS(open, through)                                                                                   \
    INTERPOSE_OPEN_AS(open64, through)
