/*
 * Replaces open, read and close for the whole process. Open marks a descriptor as hanging when its
 * path lies in the configured folder, read polls on a marked descriptor until it is released, and
 * close clears the mark. The marks are atomics indexed by descriptor, so reading an unmarked one
 * takes no lock; the two path strings share one mutex.
 */
#include "hung_reads.h"

#include "interposed_open.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

namespace {
constexpr int kMostFds = 4096;
std::atomic<bool> g_hung[kMostFds];
std::atomic<int> g_waiting{0};
std::mutex g_mutex;
std::string g_folder; // with its trailing slash; empty when nothing hangs
std::string g_release;

using ReadFunction = ssize_t (*)(int, void*, size_t);
using CloseFunction = int (*)(int);

// Must stay below the mutex and the strings: globals of one file are initialised in order, and
// this one writes to them.
const bool g_fromEnvironment = [] {
    HungReadsConfigure(std::getenv("HUNG_READS_FOLDER"), std::getenv("HUNG_READS_RELEASE"));
    return true;
}();

bool IsHungPath(const char* path)
{
    std::lock_guard lock(g_mutex);
    // A plain text prefix. The stored slash keeps siblings out: "/tmp/a/" matches "/tmp/a/x" but
    // not "/tmp/ab/x".
    return !g_folder.empty() && path && std::strncmp(path, g_folder.c_str(), g_folder.size()) == 0;
}

bool Released()
{
    // Copied so that stat runs without the lock held.
    std::string release;
    {
        std::lock_guard lock(g_mutex);
        release = g_release;
    }
    struct stat info;
    return release.empty() || stat(release.c_str(), &info) == 0;
}

int OpenNotingHung(interposed_open::OpenFunction real, const char* path, int flags, mode_t mode)
{
    const int fd = real(path, flags, mode);
    // Also overwrites whatever an earlier file left under a reused number. Descriptors from 4096
    // up are not tracked and never hang.
    if (fd >= 0 && fd < kMostFds)
        g_hung[fd] = IsHungPath(path);
    return fd;
}
} // namespace

INTERPOSE_OPEN(OpenNotingHung)

extern "C" {

void HungReadsConfigure(const char* folder, const char* release)
{
    std::lock_guard lock(g_mutex);
    g_folder = folder && *folder ? std::string(folder) + "/" : std::string();
    g_release = release ? release : "";
}

int HungReadsWaiting() { return g_waiting; }

ssize_t read(int fd, void* buffer, size_t size)
{
    static const auto real = reinterpret_cast<ReadFunction>(dlsym(RTLD_NEXT, "read"));
    if (fd >= 0 && fd < kMostFds && g_hung[fd]) {
        ++g_waiting;
        // As a read from storage that does not answer: not woken by anything the
        // reader does, only by the storage coming back.
        const timespec pause{0, 10'000'000};
        while (!Released())
            nanosleep(&pause, nullptr);
        --g_waiting;
    }
    return real(fd, buffer, size);
}

int close(int fd)
{
    static const auto real = reinterpret_cast<CloseFunction>(dlsym(RTLD_NEXT, "close"));
    // Cleared before the real close, since another thread's open may get the same number as soon
    // as that returns.
    if (fd >= 0 && fd < kMostFds)
        g_hung[fd] = false;
    return real(fd);
}
}
