// The sound libraries' voice (libasound, libpipewire; glibc's program name).
#include "mediactl/soundlibraries.h"

#include <alsa/asoundlib.h>
#include <pipewire/pipewire.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace {
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}
} // namespace

void QuietSoundLibraries()
{
    static std::once_flag once;
    std::call_once(once, [] {
        snd_lib_error_set_handler(&IgnoreAlsaError);
        if (std::getenv("PIPEWIRE_DEBUG"))
            return;
        // Each engine's PipeWire output initialises the library and lets it go again,
        // and the library reads its log level only when it starts afresh: held
        // initialised by the process, it keeps the level set here.
        pw_init(nullptr, nullptr);
        pw_log_set_level(SPA_LOG_LEVEL_NONE);
    });
}

void ReportNoSoundDevice()
{
    static std::once_flag once;
    std::call_once(once, [] {
        std::fprintf(stderr, "%s: no sound device; playing without sound\n", program_invocation_short_name);
    });
}
