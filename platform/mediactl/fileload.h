// One file's load into the media engine, from the entry the engine made for it to its
// outcome: loaded, or failed with the reason the user is told, or broken off after it
// had loaded. Fed the engine's events about the load, which may come late: mpv hands
// its log lines over apart from its events, and a file asked for before this one may
// still report itself. Plain C++: no Qt, no libmpv.
#pragma once

#include "mediactl/mediaengineevent.h"

#include <cstdint>
#include <string>

class FileLoad {
public:
    enum class Outcome { Pending, Loaded, Failed, BrokenOff };

    // The file by its absolute path, and the playlist entry the engine made for it.
    FileLoad(std::string path, std::int64_t entryId);

    const std::string& Path() const { return m_path; }
    Outcome GetOutcome() const { return m_outcome; }
    // Why it failed or broke off, as the user is told, followed by what mpv last logged
    // as an error where that says more; empty for a load that neither failed nor broke
    // off with an error.
    std::string Reason() const;

    // The engine starts a playlist entry: the FileLoaded that follows this one's is its.
    void StartFile(std::int64_t entryId);
    // Whether the engine's FileLoaded is this file's: it has started and nothing has
    // decided its outcome yet. Only then is what is left of it worth asking.
    bool AwaitsFileLoaded() const;
    void FileLoaded(LoadedFile what);
    // A playlist entry ended: this one's ends a load that had no outcome yet, and breaks
    // off one that had loaded. error: mpv's words for an Error. Says whether it broke off
    // a loaded file, which happens once.
    bool EndFile(std::int64_t entryId, MediaEngineEvent::EndReason reason, const std::string& error);
    void ErrorLog(std::string text);
    // The file asked the engine for another file, which it was refused.
    void OtherFileRefused();
    // At mpv's load hook: whether the file it is about to open is this one, still
    // loading. Only the file the container named is opened, never what it points to.
    bool Opens(const std::string& fileBeingOpened) const;
    // At mpv's preload hook, once the log lines before it are in: a file that asked for
    // another on the way fails here. Says whether it did.
    bool FailIfReferredToOthers();
    // At mpv's preload hook: the control refuses the file, for the reason given, before
    // anything of it is decoded; an empty reason refuses nothing. Says whether it did.
    bool FailBeforeDecoding(std::string reason);

private:
    void Fail(std::string reason, bool takesLog);

    std::string m_path;
    std::int64_t m_entryId;
    bool m_started = false;
    Outcome m_outcome = Outcome::Pending;
    std::string m_reason;
    bool m_reasonTakesLog = false; // followed by what mpv last logged as an error
    std::string m_lastErrorLog;
    bool m_refusedOtherFile = false;
};
