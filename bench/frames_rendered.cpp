#include "bench/frames_rendered.h"

#include <mpv/render.h>

#include <dlfcn.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace {
std::atomic<long> g_rendered{0};
} // namespace

long FramesRendered() { return g_rendered.load(); }

extern "C" int mpv_render_context_render(mpv_render_context* context, mpv_render_param* params)
{
    using Render = int (*)(mpv_render_context*, mpv_render_param*);
    static const auto libmpvs = reinterpret_cast<Render>(dlsym(RTLD_NEXT, "mpv_render_context_render"));
    if (!libmpvs) {
        std::fprintf(stderr, "vierro_bench: libmpv's render call not found\n");
        std::abort();
    }
    const int result = libmpvs(context, params);
    if (result >= 0)
        ++g_rendered;
    return result;
}
