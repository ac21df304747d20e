// The libmpv adapter behind the Media Player control (libmpv's client.h and render.h,
// the library opened with dlopen; no Qt). Everything the control asks of mpv goes
// through here.
#include "mediactl/mediaengine.h"

#include "mediactl/audiooutputs.h"
#include "mediactl/soundlibraries.h"

#include <mpv/client.h>
#include <mpv/render.h>

#include <dlfcn.h>
#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

namespace {
// The program is not linked against libmpv: loading it and the ~230 libraries under it
// took half of the program's start-up. It is opened once the window is up (see
// enginepreload.h) or when first needed, and every call goes through this table of its
// functions, found by name.
// clang-format 14 lays a list of macro calls out as a staircase, and again each time.
// clang-format off
#define VIERRO_MPV_FUNCTIONS(F)                                                              \
    F(create) F(initialize) F(terminate_destroy) F(set_option_string) F(error_string)        \
    F(free) F(free_node_contents) F(request_log_messages) F(observe_property) F(hook_add)    \
    F(hook_continue) F(set_wakeup_callback) F(wait_event) F(command) F(command_ret)          \
    F(command_async)                                                                         \
    F(unobserve_property)                                                                    \
    F(get_property) F(get_property_string) F(set_property) F(set_property_async)              \
    F(set_property_string)                                                                   \
    F(get_time_us) F(render_context_create) F(render_context_free)                           \
    F(render_context_set_update_callback) F(render_context_update) F(render_context_get_info) \
    F(render_context_render)
// clang-format on

struct MpvFunctions {
#define VIERRO_MPV_POINTER(name) decltype(&mpv_##name) name = nullptr;
    VIERRO_MPV_FUNCTIONS(VIERRO_MPV_POINTER)
#undef VIERRO_MPV_POINTER
};

// Filled once, when the library has been opened; an engine exists only after that.
MpvFunctions g_mpv;

// The library of the client API this file is written against, in the version of the
// headers or a later one of the same major version (which is the library's).
constexpr unsigned long kApiMajor = MPV_CLIENT_API_VERSION >> 16;
constexpr unsigned long kApiMinor = MPV_CLIENT_API_VERSION & 0xffff;

std::string MpvLibrary() { return "libmpv.so." + std::to_string(kApiMajor); }

std::string ApiVersion(unsigned long major, unsigned long minor)
{
    return std::to_string(major) + "." + std::to_string(minor);
}

template <typename Function>
bool Resolve(void* library, const char* name, Function* function)
{
    void* address = dlsym(library, name);
    *function = reinterpret_cast<Function>(address);
    return address != nullptr;
}

// Opens the library, checks its client API and finds its functions; says what failed,
// or nothing. Every symbol the library needs is bound now (RTLD_NOW): a broken library
// fails here, not with a lookup error in the middle of playing.
std::string OpenMpvLibrary()
{
    void* library = dlopen(MpvLibrary().c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return dlerror();
    decltype(&mpv_client_api_version) clientApiVersion;
    if (!Resolve(library, "mpv_client_api_version", &clientApiVersion))
        return MpvLibrary() + " has no function mpv_client_api_version";
    const unsigned long version = clientApiVersion();
    if (version >> 16 != kApiMajor || (version & 0xffff) < kApiMinor)
        return MpvLibrary() + " has client API " + ApiVersion(version >> 16, version & 0xffff) + "; " +
               ApiVersion(kApiMajor, kApiMinor) + " or a later " + std::to_string(kApiMajor) + ".x is needed";
    MpvFunctions functions;
#define VIERRO_MPV_RESOLVE(name)                                                                                       \
    if (!Resolve(library, "mpv_" #name, &functions.name))                                                              \
        return MpvLibrary() + " has no function mpv_" #name;
    VIERRO_MPV_FUNCTIONS(VIERRO_MPV_RESOLVE)
#undef VIERRO_MPV_RESOLVE
    g_mpv = functions;
    return {};
}

// Whether the library has been opened, or what kept it from opening: once a process.
struct MpvLoad {
    std::mutex mutex;
    bool tried = false;
    std::string failure;
};

// Reply ids of the observed properties.
enum : std::uint64_t { kObserveEof = 1, kObserveTimePos, kObserveFrameStep, kObserveDuration, kObserveAudioOutput };

constexpr char kLoadHook[] = "on_load";
constexpr char kPreloadedHook[] = "on_preloaded";

// FFmpeg's side of playing one file. Only container formats that hold their own
// pictures and sound: not the lists and manifests (HLS, DASH, concat, image sequences,
// SDP, VobSub's index) whose demuxers open what they name without asking mpv. mov's
// external tracks are asked for instead of skipped unsaid, so that mpv refuses them and
// the control learns of it (see MediaEngineEvent::Kind::OtherFileRefused); only ever
// with access-references off, as mpv 0.35 crashes opening them. Underneath, the file
// protocol alone.
constexpr char kLavfOptions[] =
    "protocol_whitelist=file,enable_drefs=1,format_whitelist=["
    "mov,matroska,avi,asf,mpeg,mpegts,flv,ogg,mxf,dv,rm,nut,wtv,yuv4mpegpipe,h264,hevc,mpegvideo,"
    "m4v,ivf,obu,vc1,mjpeg,mp3,aac,ac3,eac3,dts,flac,wav,w64,aiff,caf,au,wv,tta,ape,mpc,mpc8,tak,"
    "amr,amrnb,amrwb,dsf,xwma,libopenmpt,"
    "png_pipe,jpeg_pipe,bmp_pipe,gif,webp_pipe,tiff_pipe,apng]";

// What mpv logs when access-references keeps a demuxer from opening another file.
constexpr char kRefusedOpenLog[] = "due to --access-references=no";

// Quiet, local and self-contained: no config, scripts, terminal, windows, files
// written, or companion files pulled in next to the one named.
constexpr std::pair<const char*, const char*> kOptions[] = {
    {"config", "no"},
    {"load-scripts", "no"},
    {"load-stats-overlay", "no"},
    {"load-osd-console", "no"},
    {"load-auto-profiles", "no"},
    {"ytdl", "no"},
    {"input-default-bindings", "no"},
    {"input-vo-keyboard", "no"},
    {"osc", "no"},
    {"terminal", "no"},
    {"idle", "yes"},
    {"keep-open", "yes"},
    {"pause", "yes"},
    {"vo", "libmpv"},
    {"hwdec", "no"},
    // libmpv 0.35's video output claims to turn quarter-turned pictures, and so
    // mpv's own rotation filter stays out; the software renderer then sizes its
    // source rectangle turned while the frame is not, and mp_image_crop aborts the
    // process. So no frame reaches it marked as turned, whatever the file says; the
    // filter TurnPictureUpright picks does the turning instead.
    {"video-rotate", "no"},
    {"audio-fallback-to-null", "yes"},
    {"save-position-on-quit", "no"},
    {"resume-playback", "no"},
    {"cache-on-disk", "no"},
    // The engine's own messages only: what the control shows (ShowText), never a bar
    // or a message of the engine's for a command.
    {"osd-level", "1"},
    {"osd-on-seek", "no"},
    {"osd-bar", "no"},
    // mpv makes its window's title from the file's own (media-title) on every turn of its
    // loop, and with it a copy of a title of any length; there is no window of mpv's.
    {"title", ""},
    // A still picture shows until the pane is given another file: it has no length of
    // its own to end at (mpv's default gives it a second), so 連続再生 has nothing to
    // repeat, and the picture, however large, is decoded once.
    {"image-display-duration", "inf"},
    {"sub-auto", "no"},
    {"audio-file-auto", "no"},
    {"cover-art-auto", "no"},
    // The file named is the only one opened. mpv follows none of the references a file
    // can make (playlists, EDL, CUE sheets, Matroska's ordered chapters, DVD and Blu-ray
    // folders, archives) and refuses every further file an FFmpeg demuxer asks for.
    {"access-references", "no"},
    {"demuxer-lavf-o", kLavfOptions},
    // For a file whose picture size is not known at the start; see DecoderThreadsFor.
    {"vd-lavc-threads", "4"},
    {"demuxer-max-bytes", "4MiB"},
    {"demuxer-max-back-bytes", "2MiB"},
    // Frames are handed to the renderer ahead of their time (a frame ahead at most) and
    // it shows them when due itself (NextFrameDue): their conversion is done by then,
    // and no render call waits.
    {"video-timing-offset", "0.05"},
    // The conversion to RGB is half of what four panes cost. FFmpeg's scaler in its fast
    // mode converts 1:1 pictures with its SIMD routines at about a quarter of zimg's cost
    // (zimg is mpv's default); its colours stay within 3 levels of an exact conversion on
    // flat colours and 45 dB where the picture is smooth. Only chroma edges are a little
    // softer or harder: it repeats chroma instead of interpolating it.
    {"sws-allow-zimg", "no"},
    {"sws-fast", "yes"},
};

// Every file mpv opens starts decoder threads of its own, and glibc gives new threads
// new arenas (up to eight per core), each keeping resident what the frames it held leave
// behind: over a long session of loads, hundreds of MB that nothing uses. Two arenas,
// and big blocks (pictures, frame pools) always mapped apart so that freeing them gives
// them back, keep the process to what is in use. Nothing big is allocated per frame: the
// decoders and the renderer keep their buffers.
void LimitMallocArenas()
{
    static std::once_flag once;
    std::call_once(once, [] {
        mallopt(M_ARENA_MAX, 2);
        mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    });
}

MediaEngineEvent::EndReason EndReasonOf(mpv_end_file_reason reason)
{
    switch (reason) {
    case MPV_END_FILE_REASON_EOF:
        return MediaEngineEvent::EndReason::Eof;
    case MPV_END_FILE_REASON_STOP:
        return MediaEngineEvent::EndReason::Stop;
    case MPV_END_FILE_REASON_ERROR:
        return MediaEngineEvent::EndReason::Error;
    case MPV_END_FILE_REASON_REDIRECT:
        return MediaEngineEvent::EndReason::Redirect;
    default:
        return MediaEngineEvent::EndReason::Other;
    }
}

MediaEngineEvent PropertyEvent(const mpv_event& event)
{
    const auto* property = static_cast<const mpv_event_property*>(event.data);
    MediaEngineEvent out;
    switch (event.reply_userdata) {
    case kObserveEof:
        out.kind = MediaEngineEvent::Kind::EofReached;
        out.flag = property->format == MPV_FORMAT_FLAG && *static_cast<int*>(property->data);
        break;
    case kObserveTimePos:
    case kObserveFrameStep:
    case kObserveDuration:
        out.kind = event.reply_userdata == kObserveDuration ? MediaEngineEvent::Kind::Duration
                                                            : MediaEngineEvent::Kind::TimePos;
        if (property->format == MPV_FORMAT_DOUBLE)
            out.number = *static_cast<double*>(property->data);
        break;
    case kObserveAudioOutput:
        out.kind = MediaEngineEvent::Kind::AudioOutput;
        if (property->format == MPV_FORMAT_STRING)
            out.text = *static_cast<char**>(property->data);
        break;
    default:
        out.kind = MediaEngineEvent::Kind::Other;
    }
    return out;
}

MediaEngineEvent Translate(const mpv_event& event)
{
    MediaEngineEvent out;
    switch (event.event_id) {
    case MPV_EVENT_NONE:
        return out;
    case MPV_EVENT_START_FILE:
        out.kind = MediaEngineEvent::Kind::StartFile;
        out.entryId = static_cast<const mpv_event_start_file*>(event.data)->playlist_entry_id;
        return out;
    case MPV_EVENT_FILE_LOADED:
        out.kind = MediaEngineEvent::Kind::FileLoaded;
        return out;
    case MPV_EVENT_END_FILE: {
        const auto* end = static_cast<const mpv_event_end_file*>(event.data);
        out.kind = MediaEngineEvent::Kind::EndFile;
        out.entryId = end->playlist_entry_id;
        out.endReason = EndReasonOf(end->reason);
        if (end->reason == MPV_END_FILE_REASON_ERROR && end->error == MPV_ERROR_UNKNOWN_FORMAT)
            out.endReason = MediaEngineEvent::EndReason::NotMedia;
        // mpv's words for an error it has no name for ("something happened") say
        // nothing to a user; the error it logged says more.
        else if (end->reason == MPV_END_FILE_REASON_ERROR)
            out.text = end->error == MPV_ERROR_GENERIC ? "it cannot be played" : g_mpv.error_string(end->error);
        return out;
    }
    case MPV_EVENT_PLAYBACK_RESTART:
        out.kind = MediaEngineEvent::Kind::PlaybackRestart;
        return out;
    case MPV_EVENT_PROPERTY_CHANGE:
        return PropertyEvent(event);
    case MPV_EVENT_HOOK: {
        const auto* hook = static_cast<const mpv_event_hook*>(event.data);
        out.kind = std::strcmp(hook->name, kPreloadedHook) == 0 ? MediaEngineEvent::Kind::PreloadHook
                                                                : MediaEngineEvent::Kind::LoadHook;
        out.hookId = hook->id;
        return out;
    }
    case MPV_EVENT_LOG_MESSAGE: {
        const auto* log = static_cast<const mpv_event_log_message*>(event.data);
        out.kind = std::strstr(log->text, kRefusedOpenLog) ? MediaEngineEvent::Kind::OtherFileRefused
                                                           : MediaEngineEvent::Kind::ErrorLog;
        out.text = log->text;
        while (!out.text.empty() && out.text.back() == '\n')
            out.text.pop_back();
        return out;
    }
    default:
        out.kind = MediaEngineEvent::Kind::Other;
        return out;
    }
}
std::string StringProperty(mpv_handle* handle, const std::string& name)
{
    char* value = g_mpv.get_property_string(handle, name.c_str());
    std::string result = value ? value : "";
    g_mpv.free(value);
    return result;
}

// The property paths ("track-list/N") of the file's video tracks, cover art included.
std::vector<std::string> VideoTracks(mpv_handle* handle)
{
    std::int64_t count = 0;
    g_mpv.get_property(handle, "track-list/count", MPV_FORMAT_INT64, &count);
    std::vector<std::string> tracks;
    for (std::int64_t i = 0; i < count; ++i) {
        std::string track = "track-list/" + std::to_string(i);
        if (StringProperty(handle, track + "/type") == "video")
            tracks.push_back(std::move(track));
    }
    return tracks;
}

// A rotation tag as mpv reads it: clockwise degrees, 0 to 359.
std::int64_t ClockwiseDegrees(std::int64_t tag) { return (tag % 360 + 360) % 360; }

// What LookAtLoadedFile needs of a track, from its entry in mpv's track list.
struct TrackFacts {
    bool video = false;
    bool selected = false;
    bool albumArt = false;
    bool image = false;
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::int64_t rotation = 0; // clockwise degrees, 0 to 359
    double pixelAspect = 1.0;
    double fps = 0.0;
};

TrackFacts FactsOf(const mpv_node& entry)
{
    TrackFacts facts;
    if (entry.format != MPV_FORMAT_NODE_MAP)
        return facts;
    const mpv_node_list& map = *entry.u.list;
    for (int i = 0; i < map.num; ++i) {
        const std::string key = map.keys[i];
        const mpv_node& value = map.values[i];
        if (value.format == MPV_FORMAT_STRING && key == "type")
            facts.video = std::strcmp(value.u.string, "video") == 0;
        else if (value.format == MPV_FORMAT_FLAG && key == "selected")
            facts.selected = value.u.flag != 0;
        else if (value.format == MPV_FORMAT_FLAG && key == "albumart")
            facts.albumArt = value.u.flag != 0;
        else if (value.format == MPV_FORMAT_FLAG && key == "image")
            facts.image = value.u.flag != 0;
        else if (value.format == MPV_FORMAT_INT64 && key == "demux-w")
            facts.width = value.u.int64;
        else if (value.format == MPV_FORMAT_INT64 && key == "demux-h")
            facts.height = value.u.int64;
        else if (value.format == MPV_FORMAT_INT64 && key == "demux-rotation")
            facts.rotation = ClockwiseDegrees(value.u.int64);
        else if (value.format == MPV_FORMAT_DOUBLE && key == "demux-par")
            facts.pixelAspect = value.u.double_;
        else if (value.format == MPV_FORMAT_DOUBLE && key == "demux-fps")
            facts.fps = value.u.double_;
    }
    return facts;
}

// The rotation of a track, as ClockwiseDegrees.
int Rotation(mpv_handle* handle, const std::string& track)
{
    std::int64_t rotation = 0;
    if (g_mpv.get_property(handle, (track + "/demux-rotation").c_str(), MPV_FORMAT_INT64, &rotation) < 0)
        return 0;
    return static_cast<int>(ClockwiseDegrees(rotation));
}
} // namespace

bool MediaEngine::LoadLibrary(std::string* error)
{
    // Never destroyed: a load may still run on another thread while the process ends.
    static MpvLoad& load = *new MpvLoad;
    std::lock_guard lock(load.mutex);
    if (!load.tried) {
        load.failure = OpenMpvLibrary();
        load.tried = true;
    }
    if (!load.failure.empty())
        *error = "the media engine could not be loaded (" + load.failure + ")";
    return load.failure.empty();
}

std::unique_ptr<MediaEngine> MediaEngine::Create(std::string* error)
{
    if (!LoadLibrary(error))
        return nullptr;
    LimitMallocArenas();
    QuietSoundLibraries();
    std::unique_ptr<MediaEngine> engine(new MediaEngine);
    engine->m_handle = g_mpv.create();
    if (!engine->m_handle) {
        *error = "the media engine could not be created (mpv_create failed; "
                 "the program must run with LC_NUMERIC set to \"C\")";
        return nullptr;
    }
    for (const auto& [name, value] : kOptions) {
        if (int rc = g_mpv.set_option_string(engine->m_handle, name, value); rc < 0) {
            *error = std::string("the media engine refused option ") + name + "=" + value + " (" +
                     g_mpv.error_string(rc) + ")";
            return nullptr;
        }
    }
    const std::string audioOutputs = AudioOutputList();
    if (int rc = g_mpv.set_option_string(engine->m_handle, "ao", audioOutputs.c_str()); rc < 0) {
        *error = "the media engine refused audio outputs " + audioOutputs + " (" + g_mpv.error_string(rc) + ")";
        return nullptr;
    }
    if (int rc = g_mpv.initialize(engine->m_handle); rc < 0) {
        *error = std::string("the media engine could not start (") + g_mpv.error_string(rc) + ")";
        return nullptr;
    }
    g_mpv.request_log_messages(engine->m_handle, "error");
    g_mpv.observe_property(engine->m_handle, kObserveEof, "eof-reached", MPV_FORMAT_FLAG);
    g_mpv.observe_property(engine->m_handle, kObserveDuration, "duration", MPV_FORMAT_DOUBLE);
    g_mpv.observe_property(engine->m_handle, kObserveAudioOutput, "current-ao", MPV_FORMAT_STRING);
    // Lets the control vet every file mpv is about to open, playlist entries included.
    g_mpv.hook_add(engine->m_handle, 0, kLoadHook, 0);
    // Lets the control set the picture's turn once the file is open, before any frame
    // is decoded.
    g_mpv.hook_add(engine->m_handle, 0, kPreloadedHook, 0);

    char apiType[] = MPV_RENDER_API_TYPE_SW;
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_API_TYPE, apiType},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    if (int rc = g_mpv.render_context_create(&engine->m_render, engine->m_handle, params); rc < 0) {
        engine->m_render = nullptr;
        *error = std::string("the software renderer could not start (") + g_mpv.error_string(rc) + ")";
        return nullptr;
    }
    return engine;
}

MediaEngine::~MediaEngine()
{
    if (!m_handle)
        return;
    g_mpv.set_wakeup_callback(m_handle, nullptr, nullptr);
    g_mpv.render_context_free(m_render);
    g_mpv.terminate_destroy(m_handle);
}

void MediaEngine::OnWakeup(void* self) { static_cast<MediaEngine*>(self)->m_wakeup(); }

void MediaEngine::OnRenderUpdate(void* self) { static_cast<MediaEngine*>(self)->m_renderUpdate(); }

void MediaEngine::SetWakeupCallback(std::function<void()> wakeup)
{
    // Unhook first: mpv holds its callback lock while calling, so once this returns the
    // old function is no longer running.
    g_mpv.set_wakeup_callback(m_handle, nullptr, nullptr);
    m_wakeup = std::move(wakeup);
    if (m_wakeup)
        g_mpv.set_wakeup_callback(m_handle, &MediaEngine::OnWakeup, this);
}

MediaEngineEvent MediaEngine::WaitEvent(double timeoutSeconds)
{
    return Translate(*g_mpv.wait_event(m_handle, timeoutSeconds));
}

std::optional<std::int64_t> MediaEngine::LoadFile(const std::string& path, std::string* error)
{
    const char* command[] = {"loadfile", path.c_str(), "replace", nullptr};
    mpv_node result;
    if (int rc = g_mpv.command_ret(m_handle, command, &result); rc < 0) {
        *error = g_mpv.error_string(rc);
        return std::nullopt;
    }
    std::optional<std::int64_t> entryId;
    if (result.format == MPV_FORMAT_NODE_MAP) {
        const mpv_node_list* map = result.u.list;
        for (int i = 0; i < map->num; ++i) {
            if (std::strcmp(map->keys[i], "playlist_entry_id") == 0 && map->values[i].format == MPV_FORMAT_INT64)
                entryId = map->values[i].u.int64;
        }
    }
    g_mpv.free_node_contents(&result);
    if (!entryId)
        *error = "the media engine did not accept the file";
    return entryId;
}

void MediaEngine::Unload()
{
    const char* command[] = {"stop", nullptr};
    g_mpv.command(m_handle, command);
}

void MediaEngine::SetPause(bool pause)
{
    int flag = pause;
    g_mpv.set_property(m_handle, "pause", MPV_FORMAT_FLAG, &flag);
}

void MediaEngine::SetMute(bool mute)
{
    int flag = mute;
    g_mpv.set_property(m_handle, "mute", MPV_FORMAT_FLAG, &flag);
}

void MediaEngine::SetVolume(double percent)
{
    double volume = std::clamp(percent, 0.0, 100.0);
    g_mpv.set_property(m_handle, "volume", MPV_FORMAT_DOUBLE, &volume);
}

void MediaEngine::SetSpeed(double speed)
{
    // Each file's playback sets it as its file has loaded, while the engine's core
    // decodes the first frames and answers only between them; the engine keeps its speed
    // from file to file, so the answer is waited for only when it changes.
    if (speed == m_speed)
        return;
    m_speed = speed;
    g_mpv.set_property(m_handle, "speed", MPV_FORMAT_DOUBLE, &speed);
}

void MediaEngine::ShowText(const std::string& text, std::chrono::milliseconds duration)
{
    const std::string milliseconds = std::to_string(duration.count());
    const char* command[] = {"show-text", text.c_str(), milliseconds.c_str(), nullptr};
    g_mpv.command_async(m_handle, 0, command);
}

void MediaEngine::SetFillRenderSize(bool fill)
{
    // Asked at every layout, and while a file opens the engine's core may take some
    // milliseconds to answer: the layout does not wait for it.
    if (m_fillRenderSize == fill)
        return;
    m_fillRenderSize = fill;
    int keepAspect = !fill;
    g_mpv.set_property_async(m_handle, 0, "keepaspect", MPV_FORMAT_FLAG, &keepAspect);
}

void MediaEngine::ObserveTimePos(bool observe)
{
    if (m_observingTimePos == observe)
        return;
    m_observingTimePos = observe;
    if (observe)
        g_mpv.observe_property(m_handle, kObserveTimePos, "time-pos", MPV_FORMAT_DOUBLE);
    else
        g_mpv.unobserve_property(m_handle, kObserveTimePos);
}

bool MediaEngine::Mute() const
{
    int flag = 0;
    g_mpv.get_property(m_handle, "mute", MPV_FORMAT_FLAG, &flag);
    return flag != 0;
}

void MediaEngine::SeekAbsolute(double seconds)
{
    const std::string target = std::to_string(seconds);
    const char* command[] = {"seek", target.c_str(), "absolute+exact", nullptr};
    g_mpv.command(m_handle, command);
}

void MediaEngine::FrameStep()
{
    // Its own observation: the one the position strip may take away stays apart.
    if (!std::exchange(m_watchingFrameStep, true))
        g_mpv.observe_property(m_handle, kObserveFrameStep, "time-pos", MPV_FORMAT_DOUBLE);
    const char* command[] = {"frame-step", nullptr};
    g_mpv.command(m_handle, command);
}

void MediaEngine::FrameBackStep()
{
    const char* command[] = {"frame-back-step", nullptr};
    g_mpv.command(m_handle, command);
}

void MediaEngine::EndFrameStep()
{
    if (std::exchange(m_watchingFrameStep, false))
        g_mpv.unobserve_property(m_handle, kObserveFrameStep);
}

double MediaEngine::TimePos() const
{
    double seconds = 0.0;
    g_mpv.get_property(m_handle, "time-pos", MPV_FORMAT_DOUBLE, &seconds);
    return seconds;
}

bool MediaEngine::EofReached() const
{
    int flag = 0;
    g_mpv.get_property(m_handle, "eof-reached", MPV_FORMAT_FLAG, &flag);
    return flag != 0;
}

LoadedTracks MediaEngine::LookAtLoadedFile() const
{
    LoadedTracks loaded;
    mpv_node list;
    if (g_mpv.get_property(m_handle, "track-list", MPV_FORMAT_NODE, &list) < 0)
        return loaded;
    std::vector<TrackFacts> tracks;
    if (list.format == MPV_FORMAT_NODE_ARRAY)
        for (int i = 0; i < list.u.list->num; ++i)
            tracks.push_back(FactsOf(list.u.list->values[i]));
    g_mpv.free_node_contents(&list);
    if (tracks.empty())
        return loaded;
    const auto shown =
        std::find_if(tracks.begin(), tracks.end(), [](const TrackFacts& t) { return t.video && t.selected; });
    if (shown == tracks.end()) {
        // No picture is shown: a file of sound alone, or with cover art only, plays; one
        // whose picture could not be taken does not.
        const bool picture =
            std::any_of(tracks.begin(), tracks.end(), [](const TrackFacts& t) { return t.video && !t.albumArt; });
        loaded.file = picture ? LoadedFile::PictureUndecodable : LoadedFile::Playable;
        return loaded;
    }
    // The demuxer's values of the shown track are final at FILE_LOADED, where the
    // decoder's may not be there yet. It learns a picture's size by decoding it: a
    // picture without one (a still too large for the decoder) never shows, whatever the
    // rest of the file is.
    if (shown->width > 0 && shown->height > 0) {
        VideoDisplaySize size{static_cast<int>(shown->width), static_cast<int>(shown->height)};
        // As mpv scales: wide pixels stretch the width, tall pixels the height.
        if (shown->pixelAspect > 1.0)
            size.width = static_cast<int>(shown->width * shown->pixelAspect + 0.5);
        else if (shown->pixelAspect > 0.0 && shown->pixelAspect < 1.0)
            size.height = static_cast<int>(shown->height / shown->pixelAspect + 0.5);
        if (shown->rotation % 180 == 90)
            std::swap(size.width, size.height);
        loaded.displaySize = size;
        loaded.frameRate = shown->fps > 0 ? shown->fps : 0.0;
        loaded.still = shown->image;
    }
    loaded.file = shown->albumArt || loaded.displaySize ? LoadedFile::Playable : LoadedFile::PictureUndecodable;
    return loaded;
}

std::string MediaEngine::FileBeingOpened() const { return StringProperty(m_handle, "stream-open-filename"); }

void MediaEngine::ContinueHook(std::uint64_t hookId) { g_mpv.hook_continue(m_handle, hookId); }

std::optional<StoredPicture> MediaEngine::PictureToDecode() const
{
    // Called before mpv picks the tracks: the first video track is the one shown.
    const std::vector<std::string> tracks = VideoTracks(m_handle);
    if (tracks.empty())
        return std::nullopt;
    StoredPicture picture;
    int image = 0;
    int albumArt = 0;
    g_mpv.get_property(m_handle, (tracks.front() + "/demux-w").c_str(), MPV_FORMAT_INT64, &picture.width);
    g_mpv.get_property(m_handle, (tracks.front() + "/demux-h").c_str(), MPV_FORMAT_INT64, &picture.height);
    g_mpv.get_property(m_handle, (tracks.front() + "/image").c_str(), MPV_FORMAT_FLAG, &image);
    g_mpv.get_property(m_handle, (tracks.front() + "/albumart").c_str(), MPV_FORMAT_FLAG, &albumArt);
    picture.still = image || albumArt;
    return picture;
}

void MediaEngine::PrepareVideo()
{
    const std::vector<std::string> tracks = VideoTracks(m_handle);
    TurnPictureUpright(tracks);
    ChooseDecoderThreads(tracks);
}

void MediaEngine::TurnPictureUpright(const std::vector<std::string>& videoTracks)
{
    // Called before mpv picks the tracks. Files almost always have one video track;
    // when their tracks are turned differently, the first is the one shown, so that
    // the turn fits it (for this file only).
    std::optional<int> rotation;
    std::int64_t firstId = 0;
    bool differ = false;
    for (const std::string& track : videoTracks) {
        const int trackRotation = Rotation(m_handle, track);
        if (!rotation) {
            rotation = trackRotation;
            g_mpv.get_property(m_handle, (track + "/id").c_str(), MPV_FORMAT_INT64, &firstId);
        } else if (trackRotation != *rotation) {
            differ = true;
        }
    }
    if (differ)
        g_mpv.set_property(m_handle, "file-local-options/vid", MPV_FORMAT_INT64, &firstId);

    // Clockwise, as mpv itself would turn it; other angles are shown as stored.
    const char* filter = "";
    switch (rotation.value_or(0)) {
    case 90:
        filter = "lavfi=[transpose=clock]";
        break;
    case 180:
        filter = "lavfi=[hflip,vflip]";
        break;
    case 270:
        filter = "lavfi=[transpose=cclock]";
        break;
    }
    g_mpv.set_property_string(m_handle, "vf", filter);
}

int DecoderThreadsFor(int width, int height, double fps)
{
    // One core decodes about this many pixels a second with room to spare; a thread more
    // than the picture needs costs 5-10 % more CPU in waking and waiting (four panes at
    // 720p and 1080p), and frames come no sooner.
    constexpr double kPixelsPerThread = 1920.0 * 1080.0 * 60.0;
    constexpr int kMostThreads = 4;
    if (width <= 0 || height <= 0 || !(fps > 0))
        return kMostThreads;
    const double threads = std::ceil(static_cast<double>(width) * height * std::min(fps, 1000.0) / kPixelsPerThread);
    return static_cast<int>(std::clamp(threads, 1.0, static_cast<double>(kMostThreads)));
}

void MediaEngine::ChooseDecoderThreads(const std::vector<std::string>& tracks)
{
    // Called before mpv picks the tracks: the first video track is the one shown.
    if (tracks.empty())
        return;
    std::int64_t width = 0;
    std::int64_t height = 0;
    double fps = 0;
    g_mpv.get_property(m_handle, (tracks.front() + "/demux-w").c_str(), MPV_FORMAT_INT64, &width);
    g_mpv.get_property(m_handle, (tracks.front() + "/demux-h").c_str(), MPV_FORMAT_INT64, &height);
    g_mpv.get_property(m_handle, (tracks.front() + "/demux-fps").c_str(), MPV_FORMAT_DOUBLE, &fps);
    std::int64_t threads = DecoderThreadsFor(static_cast<int>(std::min<std::int64_t>(width, 1 << 20)),
                                             static_cast<int>(std::min<std::int64_t>(height, 1 << 20)), fps);
    g_mpv.set_property(m_handle, "file-local-options/vd-lavc-threads", MPV_FORMAT_INT64, &threads);
}

EngineReading MediaEngine::Reading() const
{
    EngineReading reading;
    mpv_node state;
    if (g_mpv.get_property(m_handle, "demuxer-cache-state", MPV_FORMAT_NODE, &state) < 0)
        return reading;
    bool underrun = false, idle = true, eof = false;
    if (state.format == MPV_FORMAT_NODE_MAP) {
        const mpv_node_list* map = state.u.list;
        for (int i = 0; i < map->num; ++i) {
            const std::string key = map->keys[i];
            const mpv_node& value = map->values[i];
            if (key == "reader-pts" && value.format == MPV_FORMAT_DOUBLE) {
                reading.reading = true;
                reading.readTo = value.u.double_;
            } else if (value.format == MPV_FORMAT_FLAG && key == "underrun") {
                underrun = value.u.flag != 0;
            } else if (value.format == MPV_FORMAT_FLAG && key == "idle") {
                idle = value.u.flag != 0;
            } else if (value.format == MPV_FORMAT_FLAG && key == "eof") {
                eof = value.u.flag != 0;
            }
        }
    }
    g_mpv.free_node_contents(&state);
    // The demuxer is busy with a read (not idle) and the decoders have run out.
    reading.waitsForData = underrun && !idle && !eof;
    reading.position = TimePos();
    return reading;
}

void MediaEngine::RefuseLoad(std::uint64_t hookId)
{
    // Stopping while mpv waits in a hook ends the entry: in on_load before any stream
    // opens, in on_preloaded before anything is decoded.
    Unload();
    ContinueHook(hookId);
}

void MediaEngine::SetRenderUpdateCallback(std::function<void()> update)
{
    g_mpv.render_context_set_update_callback(m_render, nullptr, nullptr);
    m_renderUpdate = std::move(update);
    if (m_renderUpdate)
        g_mpv.render_context_set_update_callback(m_render, &MediaEngine::OnRenderUpdate, this);
}

bool MediaEngine::RenderHasNewFrame() { return (g_mpv.render_context_update(m_render) & MPV_RENDER_UPDATE_FRAME) != 0; }

std::optional<std::chrono::steady_clock::time_point> MediaEngine::NextFrameDue()
{
    mpv_render_frame_info info{};
    const mpv_render_param param{MPV_RENDER_PARAM_NEXT_FRAME_INFO, &info};
    if (g_mpv.render_context_get_info(m_render, param) < 0 || info.target_time == 0 ||
        (info.flags & MPV_RENDER_FRAME_INFO_REDRAW))
        return std::nullopt;
    // mpv's clock and ours are both the monotonic clock, from other origins.
    const auto now = std::chrono::steady_clock::now();
    return now + std::chrono::microseconds(info.target_time - g_mpv.get_time_us(m_handle));
}

std::string MediaEngine::RenderSoftware(int width, int height, std::size_t stride, void* pixels)
{
    int size[2] = {width, height};
    char format[] = "bgr0";
    int blockForTargetTime = 0;
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_SW_SIZE, size},
        {MPV_RENDER_PARAM_SW_FORMAT, format},
        {MPV_RENDER_PARAM_SW_STRIDE, &stride},
        {MPV_RENDER_PARAM_SW_POINTER, pixels},
        {MPV_RENDER_PARAM_BLOCK_FOR_TARGET_TIME, &blockForTargetTime},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    const int rc = g_mpv.render_context_render(m_render, params);
    return rc < 0 ? g_mpv.error_string(rc) : std::string();
}

void MediaEngine::SkipFrame()
{
    int skip = 1;
    int blockForTargetTime = 0;
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_SKIP_RENDERING, &skip},
        {MPV_RENDER_PARAM_BLOCK_FOR_TARGET_TIME, &blockForTargetTime},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    g_mpv.render_context_render(m_render, params);
}
