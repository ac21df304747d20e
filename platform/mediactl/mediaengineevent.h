// What the media engine tells of itself, as plain structs: its events, and what is left
// of a file once it reports it loaded. No Qt and no libmpv, so that a file's load can
// be followed without either (FileLoad).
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
