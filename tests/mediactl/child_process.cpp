#include "child_process.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

extern char** environ;

namespace {
// Between fork and exec only system calls are safe: everything is made beforehand.
bool WriteFile(const char* path, const std::string& text)
{
    const int fd = open(path, O_WRONLY | O_CLOEXEC);
    // The kernel takes an id map in a single write, so a short write counts as failure and is not
    // continued.
    const bool written = fd >= 0 && write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    if (fd >= 0)
        close(fd);
    return written;
}

// In a user namespace a mount's own flags are locked: remounting it read-only keeps them.
unsigned long LockedMountFlags(const std::string& folder)
{
    struct statvfs info;
    if (statvfs(folder.c_str(), &info) != 0)
        return 0;
    unsigned long flags = 0;
    const std::pair<unsigned long, unsigned long> kept[] = {
        {ST_NOSUID, MS_NOSUID},   {ST_NODEV, MS_NODEV},           {ST_NOEXEC, MS_NOEXEC},
        {ST_NOATIME, MS_NOATIME}, {ST_NODIRATIME, MS_NODIRATIME}, {ST_RELATIME, MS_RELATIME},
    };
    // Leaving out a locked flag would make the kernel refuse the remount.
    for (const auto& [statFlag, mountFlag] : kept) {
        if (info.f_flag & statFlag)
            flags |= mountFlag;
    }
    return flags;
}

// The pointers lead into the strings themselves, so the vector must outlive them unchanged. The
// null at the end is what execve stops at.
std::vector<char*> Pointers(std::vector<std::string>& strings)
{
    std::vector<char*> pointers;
    for (std::string& s : strings)
        pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}
} // namespace

int RunInChild(const ChildHalf& half, const ChildSetup& setup)
{
    std::vector<std::string> arguments = {"test", half.Argument()};
    std::vector<std::string> environment = setup.environment;
    const std::vector<char*> argv = Pointers(arguments);
    const std::vector<char*> envp = Pointers(environment);
    const std::string uidMap = std::to_string(getuid()) + " " + std::to_string(getuid()) + " 1";
    const std::string gidMap = std::to_string(getgid()) + " " + std::to_string(getgid()) + " 1";
    const unsigned long readOnlyFlags = setup.readOnly ? LockedMountFlags(*setup.readOnly) : 0;
    const char* readOnly = setup.readOnly ? setup.readOnly->c_str() : nullptr;
    const char* tmp = setup.tmp ? setup.tmp->c_str() : nullptr;
    const std::string& passwd = setup.passwd;
    const bool isolate = !passwd.empty() || tmp || readOnly;

    const pid_t pid = fork();
    if (pid == 0) {
        // The read-only folder may lie inside the new /tmp: it is remounted first, and
        // /tmp takes it along.
        const bool isolated =
            !isolate || (unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0 && WriteFile("/proc/self/setgroups", "deny") &&
                         WriteFile("/proc/self/uid_map", uidMap) && WriteFile("/proc/self/gid_map", gidMap) &&
                         mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                         (passwd.empty() || mount(passwd.c_str(), "/etc/passwd", nullptr, MS_BIND, nullptr) == 0) &&
                         (!readOnly || (mount(readOnly, readOnly, nullptr, MS_BIND, nullptr) == 0 &&
                                        mount(nullptr, readOnly, nullptr,
                                              MS_BIND | MS_REMOUNT | MS_RDONLY | readOnlyFlags, nullptr) == 0)) &&
                         (!tmp || mount(tmp, "/tmp", nullptr, MS_BIND | MS_REC, nullptr) == 0));
        if (isolated)
            execve("/proc/self/exe", argv.data(), envp.data());
        _exit(kChildNotIsolated);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::vector<std::string> EnvironmentWithout(const std::vector<std::string>& names)
{
    std::vector<std::string> kept;
    for (char** variable = environ; *variable; ++variable) {
        const std::string entry = *variable;
        // The whole name up to the equals sign is compared, so leaving out HOME does not drop
        // HOMEPAGE.
        if (std::find(names.begin(), names.end(), entry.substr(0, entry.find('='))) == names.end())
            kept.push_back(entry);
    }
    return kept;
}
