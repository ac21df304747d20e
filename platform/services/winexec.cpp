// Stands in for kernel32's WinExec: the command line split into arguments by the
// original platform's rules (those of CommandLineToArgvW), and the program started
// with posix_spawnp, directly, never through a shell; a detached thread reaps it. The
// program gets /dev/null for its standard streams and a session of its own: it can
// neither write into nor take over the terminal Vierro was started from.
#include "win32/winbase.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

// Whitespace separates arguments and double quotes group them. Backslashes are
// literal unless a quote follows: 2n of them then give n and the quote groups, 2n + 1
// give n and a literal quote. Inside quotes, "" is a literal quote.
std::vector<std::string> SplitCommandLine(const std::string& line)
{
    std::vector<std::string> args;
    std::string arg;
    bool inArg = false;
    bool quoted = false;
    size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (!quoted && (c == ' ' || c == '\t')) {
            if (inArg)
                args.push_back(arg);
            arg.clear();
            inArg = false;
            ++i;
            continue;
        }
        inArg = true;
        if (c == '\\') {
            size_t count = 0;
            while (i < line.size() && line[i] == '\\') {
                ++count;
                ++i;
            }
            if (i < line.size() && line[i] == '"') {
                arg.append(count / 2, '\\');
                if (count % 2) {
                    arg += '"';
                    ++i;
                }
            } else {
                arg.append(count, '\\');
            }
            continue;
        }
        if (c == '"') {
            if (quoted && i + 1 < line.size() && line[i + 1] == '"') {
                arg += '"';
                i += 2;
            } else {
                quoted = !quoted;
                ++i;
            }
            continue;
        }
        arg += c;
        ++i;
    }
    if (inArg)
        args.push_back(arg);
    return args;
}

UINT WinExecCode(int error)
{
    switch (error) {
    case ENOEXEC:
    case EACCES:
        return ERROR_BAD_FORMAT;
    case ENOMEM:
    case EAGAIN:
        return 0;
    default: // ENOENT, ENOTDIR and the other ways of not finding the program
        return ERROR_FILE_NOT_FOUND;
    }
}

} // namespace

UINT WinExec(LPCSTR cmdLine, UINT)
{
    std::vector<std::string> args = SplitCommandLine(cmdLine ? cmdLine : "");
    if (args.empty())
        return ERROR_FILE_NOT_FOUND;
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t streams;
    posix_spawn_file_actions_init(&streams);
    posix_spawn_file_actions_addopen(&streams, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&streams, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&streams, 1, 2);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    pid_t pid = 0;
    int error = posix_spawnp(&pid, argv[0], &streams, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&streams);
    if (error != 0)
        return WinExecCode(error);
    std::thread([pid] {
        while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return 33;
}
