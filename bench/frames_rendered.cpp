#include "bench/frames_rendered.h"

#include <mpv/render.h>

#include <dlfcn.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
std::atomic<long> g_rendered{0};

using Render = int (*)(mpv_render_context*, mpv_render_param*);
using Dlsym = void* (*)(void*, const char*);

Render g_libmpvRender = nullptr;

Dlsym RealDlsym()
{
    // glibc's own dlsym, by its version: dlsym(RTLD_NEXT, "dlsym") would come back here.
    static const auto real = reinterpret_cast<Dlsym>(dlvsym(RTLD_NEXT, "dlsym", "GLIBC_2.34"));
    if (!real) {
        std::fprintf(stderr, "vierro_bench: glibc's dlsym not found\n");
        std::abort();
    }
    return real;
}

// A call that passes a frame over (MPV_RENDER_PARAM_SKIP_RENDERING) converts nothing.
bool Skips(const mpv_render_param* params)
{
    for (; params->type != MPV_RENDER_PARAM_INVALID; ++params)
        if (params->type == MPV_RENDER_PARAM_SKIP_RENDERING && *static_cast<const int*>(params->data))
            return true;
    return false;
}

int CountingRender(mpv_render_context* context, mpv_render_param* params)
{
    const int result = g_libmpvRender(context, params);
    if (result >= 0 && !Skips(params))
        ++g_rendered;
    return result;
}
} // namespace

long FramesRendered() { return g_rendered.load(); }

// The program opens libmpv at run time and finds its functions by name: the render call
// it is handed is this counting one.
extern "C" void* dlsym(void* library, const char* name)
{
    void* found = RealDlsym()(library, name);
    if (found && std::strcmp(name, "mpv_render_context_render") == 0) {
        g_libmpvRender = reinterpret_cast<Render>(found);
        return reinterpret_cast<void*>(&CountingRender);
    }
    return found;
}
