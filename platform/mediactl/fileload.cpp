// A file's load as its events decide it.
#include "mediactl/fileload.h"

#include <utility>

namespace {
// Shared by two routes to the same verdict: an EndFile with Redirect, and a refused open found by
// FailIfReferredToOthers.
constexpr char kRefersToOtherFiles[] = "it is a playlist or refers to other files; only single media files are played";
} // namespace

FileLoad::FileLoad(std::string path, std::int64_t entryId)
    : m_path(std::move(path))
    , m_entryId(entryId)
{
}

std::string FileLoad::Reason() const
{
    // The log is joined on at each call, not when the load fails, so an error line that arrives
    // late still shows: reason "a" and log "b" give "a (b)".
    if (!m_reasonTakesLog || m_lastErrorLog.empty())
        return m_reason;
    return m_reason + " (" + m_lastErrorLog + ")";
}

void FileLoad::StartFile(std::int64_t entryId)
{
    // An earlier file's entry has another id and leaves m_started false, so that file's
    // FileLoaded, which carries no id here, is not taken for this one's.
    if (m_outcome == Outcome::Pending && entryId == m_entryId)
        m_started = true;
}

bool FileLoad::AwaitsFileLoaded() const { return m_outcome == Outcome::Pending && m_started; }

void FileLoad::FileLoaded(LoadedFile what)
{
    if (!AwaitsFileLoaded())
        return;
    switch (what) {
    case LoadedFile::Closed:
        // Its EndFile, which says why, is on its way.
        return;
    case LoadedFile::PictureUndecodable:
        Fail("its picture cannot be decoded", true);
        return;
    case LoadedFile::Playable:
        m_outcome = Outcome::Loaded;
        return;
    }
}

bool FileLoad::EndFile(std::int64_t entryId, MediaEngineEvent::EndReason reason, const std::string& error)
{
    using Reason = MediaEngineEvent::EndReason;
    if (entryId != m_entryId)
        return false;
    // Any end breaks off a loaded file, but only an Error leaves a reason. A repeated EndFile
    // finds BrokenOff and returns false below.
    if (m_outcome == Outcome::Loaded) {
        m_outcome = Outcome::BrokenOff;
        if (reason == Reason::Error) {
            m_reason = error;
            m_reasonTakesLog = true;
        }
        return true;
    }
    if (m_outcome != Outcome::Pending)
        return false;
    switch (reason) {
    case Reason::Error:
        Fail(error, true);
        break;
    case Reason::NotMedia:
        Fail("it is not in a media format this program plays", false);
        break;
    case Reason::Redirect:
        Fail(kRefersToOtherFiles, false);
        break;
    default:
        Fail("the media engine stopped loading it", false);
    }
    // False here too, although the load has just failed: the result tells only of a loaded file
    // breaking off, and the failure is read from GetOutcome.
    return false;
}

void FileLoad::ErrorLog(std::string text) { m_lastErrorLog = std::move(text); }

void FileLoad::OtherFileRefused()
{
    // Only noted here; the outcome stays Pending until FailIfReferredToOthers or another event
    // decides it.
    if (m_outcome == Outcome::Pending)
        m_refusedOtherFile = true;
}

bool FileLoad::Opens(const std::string& fileBeingOpened) const
{
    return m_outcome == Outcome::Pending && fileBeingOpened == m_path;
}

bool FileLoad::FailIfReferredToOthers()
{
    if (m_outcome != Outcome::Pending || !m_refusedOtherFile)
        return false;
    Fail(kRefersToOtherFiles, false);
    return true;
}

bool FileLoad::FailBeforeDecoding(std::string reason)
{
    if (m_outcome != Outcome::Pending || reason.empty())
        return false;
    Fail(std::move(reason), false);
    return true;
}

// Overwrites whatever outcome there was, so each caller first checks that it is still Pending;
// that keeps the first verdict.
void FileLoad::Fail(std::string reason, bool takesLog)
{
    m_outcome = Outcome::Failed;
    m_reason = std::move(reason);
    m_reasonTakesLog = takesLog;
}
