// Pre-load checks of the Media Player control (POSIX stat/open/getcwd).
#include "mediactl/mediafilecheck.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>

namespace {
// Of a name too long to be a path, a message shows this much at each end.
constexpr std::size_t kShownEnd = 60;
// How much of a file's start and of its end the engine reads to learn its format: its
// probe, and the index that MP4 files keep at their end.
constexpr off_t kProbedBytes = 4 << 20;

// Reads the bytes from offset to offset + length, or to the end; empty, or the
// system's reason why not.
std::string ReadThrough(int fd, off_t offset, off_t length)
{
    if (lseek(fd, offset, SEEK_SET) < 0)
        return std::strerror(errno);
    char buffer[64 * 1024];
    for (off_t done = 0; done < length;) {
        const ssize_t got = read(fd, buffer, static_cast<size_t>(std::min<off_t>(sizeof buffer, length - done)));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return std::strerror(errno);
        if (got == 0)
            break;
        done += got;
    }
    return {};
}

std::string Absolute(const std::string& name)
{
    if (!name.empty() && name.front() == '/')
        return name;
    char cwd[PATH_MAX];
    if (!getcwd(cwd, sizeof cwd))
        return name;
    std::string path = cwd;
    if (path.back() != '/')
        path += '/';
    return path + name;
}

bool IsUtf8Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
} // namespace

MediaFileCheck CheckMediaFileName(const std::string& name)
{
    MediaFileCheck check{Absolute(name), {}};
    if (name.empty())
        check.problem = "no file name given";
    else if (check.absolutePath.size() >= PATH_MAX)
        check.problem = "its name is " + std::to_string(check.absolutePath.size()) +
                        " bytes long; no file name here is longer than " + std::to_string(PATH_MAX - 1);
    return check;
}

std::string CheckMediaFileOnDisk(const std::string& absolutePath)
{
    struct stat info;
    if (stat(absolutePath.c_str(), &info) != 0)
        return std::strerror(errno);
    if (S_ISDIR(info.st_mode))
        return "is a folder";
    // FIFOs, devices and sockets: never opened, so a FIFO cannot block us.
    if (!S_ISREG(info.st_mode))
        return "is not a regular file";
    const int fd = open(absolutePath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::strerror(errno);
    close(fd);
    return {};
}

std::string CheckMediaFileReads(const std::string& absolutePath)
{
    const int fd = open(absolutePath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::strerror(errno);
    struct stat info;
    std::string problem = fstat(fd, &info) != 0 ? std::strerror(errno) : ReadThrough(fd, 0, kProbedBytes);
    if (problem.empty() && info.st_size > kProbedBytes)
        problem = ReadThrough(fd, std::max(kProbedBytes, info.st_size - kProbedBytes), kProbedBytes);
    close(fd);
    return problem;
}

std::string MediaFileNameForMessage(const std::string& path)
{
    if (path.size() < PATH_MAX)
        return path;
    // Cut between characters, so that the ends stay readable text.
    std::size_t head = kShownEnd;
    while (head > 0 && IsUtf8Continuation(path[head]))
        --head;
    std::size_t tail = path.size() - kShownEnd;
    while (tail < path.size() && IsUtf8Continuation(path[tail]))
        ++tail;
    return path.substr(0, head) + "…" + path.substr(tail);
}
