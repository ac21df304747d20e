#include "slow_storage.h"

#include <dlfcn.h>
#include <fcntl.h>

#include <atomic>
#include <cstdarg>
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

using OpenFunction = int (*)(const char*, int, ...);

int OpenSlowly(OpenFunction real, const char* path, int flags, va_list arguments)
{
    WaitIfSlow(path);
    mode_t mode = 0;
    if ((flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE)
        mode = va_arg(arguments, mode_t);
    return real(path, flags, mode);
}
} // namespace

extern "C" int open(const char* path, int flags, ...)
{
    static const auto real = reinterpret_cast<OpenFunction>(dlsym(RTLD_NEXT, "open"));
    va_list arguments;
    va_start(arguments, flags);
    const int fd = OpenSlowly(real, path, flags, arguments);
    va_end(arguments);
    return fd;
}

extern "C" int open64(const char* path, int flags, ...)
{
    static const auto real = reinterpret_cast<OpenFunction>(dlsym(RTLD_NEXT, "open64"));
    va_list arguments;
    va_start(arguments, flags);
    const int fd = OpenSlowly(real, path, flags, arguments);
    va_end(arguments);
    return fd;
}

SlowStorage::SlowStorage(std::chrono::milliseconds delay)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "vierro-slow-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    m_folder = pattern + "/";
    g_delay = delay.count();
    SetSlowFolder(m_folder);
}

SlowStorage::~SlowStorage()
{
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
