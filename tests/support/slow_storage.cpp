/*
 * Each open first compares its path with one process-wide folder and sleeps before the real call
 * if it lies inside. A SlowStorage sets that folder and the delay, and clears the folder when it
 * goes, so only one can be in effect at a time.
 */
#include "slow_storage.h"

#include "interposed_open.h"

#include <atomic>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace {
std::mutex g_mutex;
std::string g_slowFolder; // with its trailing slash; empty when no storage is slow
std::atomic<std::chrono::milliseconds::rep> g_delay{0};

void WaitIfSlow(const char* path)
{
    // Decided under the lock but slept outside it, so a slow open does not hold up opens on other
    // threads.
    bool slow;
    {
        std::lock_guard lock(g_mutex);
        slow = !g_slowFolder.empty() && path && std::string(path).rfind(g_slowFolder, 0) == 0;
    }
    if (slow)
        std::this_thread::sleep_for(std::chrono::milliseconds(g_delay.load()));
}

void SetSlowFolder(std::string folder)
{
    std::lock_guard lock(g_mutex);
    g_slowFolder = std::move(folder);
}

int OpenSlowly(interposed_open::OpenFunction real, const char* path, int flags, mode_t mode)
{
    WaitIfSlow(path);
    return real(path, flags, mode);
}
} // namespace

INTERPOSE_OPEN(OpenSlowly)

SlowStorage::SlowStorage(std::chrono::milliseconds delay)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "vierro-slow-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    m_folder = pattern + "/";
    // Set before the folder, so no open can match the new folder with an old delay.
    g_delay = delay.count();
    SetSlowFolder(m_folder);
}

SlowStorage::~SlowStorage()
{
    // Cleared first, so that deleting the files does not wait on slow opens.
    SetSlowFolder({});
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
}

std::string SlowStorage::CopyOf(const std::string& source, const std::string& name) const
{
    // Written at full speed: only what is opened afterwards waits.
    SetSlowFolder({});
    const std::string path = m_folder + name;
    std::filesystem::copy_file(source, path);
    SetSlowFolder(m_folder);
    return path;
}
