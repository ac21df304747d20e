// What the media engine tells of itself, as plain structs: its events, what is left of
// a file once it reports it loaded, the picture it is about to decode, and how its
// reading of a loaded file goes. No Qt and no libmpv, so that a file's load and play can
// be followed without either (FileLoad, PlayWatch).
#pragma once

#include <cstdint>
#include <string>

struct MediaEngineEvent {
    enum class Kind {
        None,      // the queue is empty (or the wait timed out)
        StartFile, // entryId
        FileLoaded,
        EndFile,          // entryId, endReason, text: mpv's error string on Error
        PlaybackRestart,  // a seek has finished
        EofReached,       // flag
        TimePos,          // number
        Duration,         // number
        AudioOutput,      // text: the audio output playing the sound ("null": no device took it)
        LoadHook,         // hookId: mpv is about to open a file and waits for our answer
        PreloadHook,      // hookId: the file is open, no frame decoded yet; mpv waits for us
        ErrorLog,         // text
        OtherFileRefused, // text: mpv kept the file it opens from opening another file
        Other,
    };
    // NotMedia: in no format the engine plays (or one that only refers to other files).
    enum class EndReason { Eof, Stop, Error, NotMedia, Redirect, Other };

    Kind kind = Kind::None;
    std::int64_t entryId = 0;
    EndReason endReason = EndReason::Other;
    std::string text;
    bool flag = false;
    double number = 0.0;
    std::uint64_t hookId = 0;
};

// What is left of the file once mpv reports it loaded: mpv may have closed it again
// already (its EndFile follows), or dropped a picture that no decoder opened (not mere
// cover art) and would go on with the sound alone, or kept one whose size no decoder
// could learn, or nothing.
enum class LoadedFile { Playable, Closed, PictureUndecodable };

// The picture the engine is about to decode, as stored (before any turn or pixel
// aspect), and whether it is a still (a picture file, or a sound file's cover), which
// is decoded once.
struct StoredPicture {
    std::int64_t width = 0;
    std::int64_t height = 0;
    bool still = false;
};

// How the engine's reading of a loaded file stands at a moment.
struct EngineReading {
    bool reading = false;      // the file is open and read: the rest is known
    double readTo = 0.0;       // how far into the file, in seconds, its decoders have read
    double position = 0.0;     // where the play stands
    bool waitsForData = false; // the decoders wait for a read under way, short of the end
};
