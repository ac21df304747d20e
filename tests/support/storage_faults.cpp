/*
 * Marks descriptors as they are opened from the chosen folder, so that a read can tell by number
 * alone whether its file is affected. Marked reads draw on one byte allowance shared by the
 * folder's files, then fail or poll for the release file; closing removes the mark. The mutex
 * guards the settings, while marks and counters are atomic.
 */
#include "storage_faults.h"

#include "interposed_open.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

namespace {
// Descriptors from this number up are never marked, and read as usual.
constexpr int kMostFds = 4096;
std::atomic<bool> g_faulty[kMostFds];
std::atomic<int> g_waiting{0};
std::atomic<long long> g_given{0};
std::mutex g_mutex;
std::string g_folder; // with its trailing slash; empty when nothing goes wrong
std::string g_release;
int g_error = 0;
long long g_afterBytes = 0;

using ReadFunction = ssize_t (*)(int, void*, size_t);
using CloseFunction = int (*)(int);

long long NumberFromEnvironment(const char* name)
{
    const char* text = std::getenv(name);
    return text ? std::atoll(text) : 0;
}

// Runs at static initialisation, so a preloaded library has its settings before main. It stands
// below the variables it fills because statics in one file are initialised in order.
const bool g_fromEnvironment = [] {
    StorageFaultsConfigure(std::getenv("STORAGE_FAULTS_FOLDER"), std::getenv("STORAGE_FAULTS_RELEASE"),
                           static_cast<int>(NumberFromEnvironment("STORAGE_FAULTS_ERROR")),
                           NumberFromEnvironment("STORAGE_FAULTS_AFTER_BYTES"));
    return true;
}();

bool IsFaultyPath(const char* path)
{
    std::lock_guard lock(g_mutex);
    // The trailing slash keeps neighbours out: "/a/b/" matches "/a/b/x" but not "/a/bc/x". Paths
    // are compared as text, so a relative one does not match an absolute folder.
    return !g_folder.empty() && path && std::strncmp(path, g_folder.c_str(), g_folder.size()) == 0;
}

bool Released()
{
    std::string release;
    {
        // Copied so that the lock is not held during stat. With no release file named, nothing
        // hangs.
        std::lock_guard lock(g_mutex);
        release = g_release;
    }
    struct stat info;
    return release.empty() || stat(release.c_str(), &info) == 0;
}

int OpenNotingFaulty(interposed_open::OpenFunction real, const char* path, int flags, mode_t mode)
{
    const int fd = real(path, flags, mode);
    // Written for unaffected files too, so a reused number carries no old mark.
    if (fd >= 0 && fd < kMostFds)
        g_faulty[fd] = IsFaultyPath(path);
    return fd;
}
} // namespace

INTERPOSE_OPEN(OpenNotingFaulty)

extern "C" {

void StorageFaultsConfigure(const char* folder, const char* release, int error, long long afterBytes)
{
    std::lock_guard lock(g_mutex);
    g_folder = folder && *folder ? std::string(folder) + "/" : std::string();
    g_release = release ? release : "";
    g_error = error;
    g_afterBytes = afterBytes;
    g_given = 0;
}

int StorageFaultsWaiting() { return g_waiting; }

ssize_t read(int fd, void* buffer, size_t size)
{
    // RTLD_NEXT finds the definition after this one; a plain call would come back here.
    static const auto real = reinterpret_cast<ReadFunction>(dlsym(RTLD_NEXT, "read"));
    if (fd < 0 || fd >= kMostFds || !g_faulty[fd])
        return real(fd, buffer, size);
    int error = 0;
    long long afterBytes = 0;
    {
        std::lock_guard lock(g_mutex);
        error = g_error;
        afterBytes = g_afterBytes;
    }
    if (g_given < afterBytes) {
        // The bytes before the fault come as ever, up to where it begins.
        const long long left = afterBytes - g_given;
        // With 1000 bytes allowed and 900 given, a read of 4096 is cut to 100, and the next one
        // meets the fault.
        const ssize_t got = real(fd, buffer, std::min<size_t>(size, static_cast<size_t>(left)));
        if (got > 0)
            g_given += got;
        return got;
    }
    if (error) {
        errno = error;
        return -1;
    }
    ++g_waiting;
    // As a read from storage that does not answer: not woken by anything the reader
    // does, only by the storage coming back.
    const timespec pause{0, 10'000'000};
    // A signal only shortens one 10 ms nap; the loop then checks again.
    while (!Released())
        nanosleep(&pause, nullptr);
    --g_waiting;
    return real(fd, buffer, size);
}

int close(int fd)
{
    static const auto real = reinterpret_cast<CloseFunction>(dlsym(RTLD_NEXT, "close"));
    // Cleared before the real close: afterwards another thread's open could get this number, and
    // its mark would be wiped.
    if (fd >= 0 && fd < kMostFds)
        g_faulty[fd] = false;
    return real(fd);
}
}
