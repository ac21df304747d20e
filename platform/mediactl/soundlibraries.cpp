// The sound libraries' voice (libasound's and libpipewire's functions, found with dlsym;
// glibc's program name).
#include "mediactl/soundlibraries.h"

#include <alsa/asoundlib.h>
#include <pipewire/pipewire.h>

#include <dlfcn.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace {
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// A function of a sound library that libmpv has loaded with itself; null where libmpv
// was built without it. The program does not load the libraries of its own accord: two
// more at start-up would cost it time, before any engine needs them.
template <typename Function>
Function LoadedFunction(const char* library, const char* name)
{
    void* handle = dlopen(library, RTLD_NOW | RTLD_NOLOAD);
    return handle ? reinterpret_cast<Function>(dlsym(handle, name)) : nullptr;
}
} // namespace

void QuietSoundLibraries()
{
    static std::once_flag once;
    std::call_once(once, [] {
        if (auto setErrorHandler =
                LoadedFunction<decltype(&snd_lib_error_set_handler)>("libasound.so.2", "snd_lib_error_set_handler"))
            setErrorHandler(&IgnoreAlsaError);
        if (std::getenv("PIPEWIRE_DEBUG"))
            return;
        auto init = LoadedFunction<decltype(&pw_init)>("libpipewire-0.3.so.0", "pw_init");
        auto setLogLevel = LoadedFunction<decltype(&pw_log_set_level)>("libpipewire-0.3.so.0", "pw_log_set_level");
        if (!init || !setLogLevel)
            return;
        // Each engine's PipeWire output initialises the library and lets it go again,
        // and the library reads its log level only when it starts afresh: held
        // initialised by the process, it keeps the level set here.
        init(nullptr, nullptr);
        setLogLevel(SPA_LOG_LEVEL_NONE);
    });
}

void ReportNoSoundDevice()
{
    static std::once_flag once;
    std::call_once(once, [] {
        std::fprintf(stderr, "%s: no sound device; playing without sound\n", program_invocation_short_name);
    });
}
