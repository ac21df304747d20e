// The audio outputs an engine may try (POSIX stat and the sound servers' own variables).
#include "mediactl/audiooutputs.h"

#include <sys/stat.h>

#include <cstdlib>

namespace {
std::string Variable(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool IsSocket(const std::string& path)
{
    struct stat info;
    return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

// Where each server's clients look for its socket.
std::string PipeWireSocket()
{
    std::string remote = Variable("PIPEWIRE_REMOTE");
    if (remote.empty())
        remote = "pipewire-0";
    if (remote.front() == '/')
        return remote;
    std::string folder = Variable("PIPEWIRE_RUNTIME_DIR");
    if (folder.empty())
        folder = Variable("XDG_RUNTIME_DIR");
    return folder.empty() ? std::string() : folder + "/" + remote;
}

std::string PulseSocket()
{
    std::string folder = Variable("PULSE_RUNTIME_PATH");
    if (folder.empty() && !Variable("XDG_RUNTIME_DIR").empty())
        folder = Variable("XDG_RUNTIME_DIR") + "/pulse";
    return folder.empty() ? std::string() : folder + "/native";
}

bool PulseServerIsThere()
{
    // A server named by the user is taken at its word.
    return !Variable("PULSE_SERVER").empty() || IsSocket(PulseSocket()) || IsSocket("/var/run/pulse/native");
}
} // namespace

std::string AudioOutputList()
{
    std::string outputs;
    if (IsSocket(PipeWireSocket()))
        outputs += "pipewire,";
    if (PulseServerIsThere())
        outputs += "pulse,";
    return outputs + "alsa,null";
}
