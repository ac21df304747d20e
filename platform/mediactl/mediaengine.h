// Stands in for the media engine inside the Media Player control. The one place that
// calls libmpv (client.h and render.h), which it opens at run time (the program is not
// linked against it): a core configured to play one local file quietly, its commands
// and properties, its events translated into plain structs, and the software render
// context the picture is drawn with.
#pragma once

#include "mediactl/mediaengineevent.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

struct mpv_handle;
struct mpv_render_context;

struct VideoDisplaySize {
    int width = 0;
    int height = 0;
};

// What is left of a file once mpv reports it loaded, and of the picture it shows.
struct LoadedTracks {
    LoadedFile file = LoadedFile::Closed;
    // The picture's size as shown; nothing when no video track is shown.
    std::optional<VideoDisplaySize> displaySize;
    // Frames a second of the picture as the file says; 0 when it does not say.
    double frameRate = 0.0;
    // The picture is one still image (it has no frames to step).
    bool still = false;
};

// How many threads decode a picture of this size and frame rate: one for each 1080p at
// 60 frames a second, from 1 to 4; 4 when either is not known.
int DecoderThreadsFor(int width, int height, double fps);

class MediaEngine {
public:
    // Opens libmpv, once a process, on the calling thread (it takes tens of milliseconds:
    // the library brings about 230 others); later calls give the first call's outcome,
    // waiting while that call runs on another thread. On failure says what failed: the
    // library, one of its functions, or its version.
    static bool LoadLibrary(std::string* error);
    // Creates and initialises the core and its software render context, opening the
    // library first if need be; on failure returns null and says why.
    static std::unique_ptr<MediaEngine> Create(std::string* error);
    // Frees the render context, then destroys the core (slow while playing).
    ~MediaEngine();
    MediaEngine(const MediaEngine&) = delete;
    MediaEngine& operator=(const MediaEngine&) = delete;

    // Called on mpv's thread when events are waiting; must not call the engine.
    void SetWakeupCallback(std::function<void()> wakeup);
    MediaEngineEvent WaitEvent(double timeoutSeconds);

    // Replaces whatever is loaded; returns the new playlist entry's id.
    std::optional<std::int64_t> LoadFile(const std::string& path, std::string* error);
    void Unload();
    void SetPause(bool pause);
    void SetMute(bool mute);
    // The sound's loudness, 0 (silent) to 100 (as the file has it).
    void SetVolume(double percent);
    // Plays this many times as fast, the sound at its own pitch.
    void SetSpeed(double speed);
    // Text over the picture for a while, drawn into the frames at the picture's size. Not
    // waited for: nothing depends on when the core takes it, and a later text replaces it.
    void ShowText(const std::string& text, std::chrono::milliseconds duration);
    // Draws the picture stretched to the whole render size, or fitted in it with bars.
    void SetFillRenderSize(bool fill);
    // Whether TimePos events come, one a frame while playing: only while something shows
    // the position, since each wakes the UI thread. Off at first.
    void ObserveTimePos(bool observe);
    bool Mute() const;
    // To the frame shown at that time, exactly (the first that starts there or later).
    void SeekAbsolute(double seconds);
    // Paused, on to the next frame: decodes that one frame, where a seek decodes from
    // the keyframe before. Its position (TimePos events) is told until EndFrameStep.
    void FrameStep();
    void EndFrameStep();
    // Paused, back to the frame before the one shown, exactly (a seek: PlaybackRestart
    // tells when it is there).
    void FrameBackStep();
    double TimePos() const;
    bool EofReached() const;
    // What is left of the file once mpv reports it loaded, from one question to the
    // engine: by then its core is decoding the first frames, and each question waits
    // for the frame under way (at 3840x2160, tens of ms).
    LoadedTracks LookAtLoadedFile() const;
    // The file mpv is about to open when it asks through a LoadHook event.
    std::string FileBeingOpened() const;
    // Lets mpv go on after a LoadHook or a PreloadHook.
    void ContinueHook(std::uint64_t hookId);
    // At either hook: ends the entry, then lets mpv go on.
    void RefuseLoad(std::uint64_t hookId);
    // At a PreloadHook: the picture of the video track that will be shown; nothing for a
    // file without one.
    std::optional<StoredPicture> PictureToDecode() const;
    // At a PreloadHook, from one look at the video tracks: has the picture turned as the
    // shown track's rotation tag asks, and decoded on as many threads as its size and
    // frame rate need (DecoderThreadsFor).
    void PrepareVideo();
    // How its reading of the loaded file stands.
    EngineReading Reading() const;

    // Render context calls: only from one thread at a time (the render thread).
    void SetRenderUpdateCallback(std::function<void()> update);
    bool RenderHasNewFrame();
    // When the frame the next render draws is due on the screen, on the engine's timing;
    // nothing for a frame it does not time (one drawn again, or shown while paused).
    std::optional<std::chrono::steady_clock::time_point> NextFrameDue();
    // Draws the current frame as bgr0 into pixels (64-byte aligned rows of stride bytes).
    // Empty if drawn, else mpv's reason; the pixels are then undefined.
    std::string RenderSoftware(int width, int height, std::size_t stride, void* pixels);
    // Takes the current frame as shown without drawing it, so that playback goes on.
    void SkipFrame();

private:
    void TurnPictureUpright(const std::vector<std::string>& videoTracks);
    void ChooseDecoderThreads(const std::vector<std::string>& videoTracks);
    MediaEngine() = default;
    static void OnWakeup(void* self);
    static void OnRenderUpdate(void* self);

    mpv_handle* m_handle = nullptr;
    mpv_render_context* m_render = nullptr;
    std::optional<bool> m_fillRenderSize;
    double m_speed = 1.0; // mpv's own at the start
    bool m_observingTimePos = false;
    bool m_watchingFrameStep = false;
    std::function<void()> m_wakeup;
    std::function<void()> m_renderUpdate;
};
