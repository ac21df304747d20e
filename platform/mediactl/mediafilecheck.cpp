// Pre-load checks of the Media Player control (POSIX stat/open/getcwd).
#include "mediactl/mediafilecheck.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>

namespace {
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
} // namespace

MediaFileCheck CheckMediaFile(const std::string& name)
{
    MediaFileCheck check{Absolute(name), {}};
    if (name.empty()) {
        check.problem = "no file name given";
        return check;
    }
    struct stat info;
    if (stat(check.absolutePath.c_str(), &info) != 0) {
        check.problem = std::strerror(errno);
        return check;
    }
    if (S_ISDIR(info.st_mode)) {
        check.problem = "is a folder";
        return check;
    }
    // FIFOs, devices and sockets: never opened, so a FIFO cannot block us.
    if (!S_ISREG(info.st_mode)) {
        check.problem = "is not a regular file";
        return check;
    }
    const int fd = open(check.absolutePath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        check.problem = std::strerror(errno);
        return check;
    }
    close(fd);
    return check;
}
