// The audio outputs an engine tries: the sound servers' only when their socket is there,
// never one that is unsafe with four engines, and always the null output last.
#include "mediactl/audiooutputs.h"

#include "mediaplayer_harness.h"
#include "scoped_environment.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace {
// A listening Unix socket at a path, as a sound server keeps one.
class UnixSocket {
public:
    explicit UnixSocket(const std::string& path)
    {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        m_socket = socket(AF_UNIX, SOCK_STREAM, 0);
        if (m_socket < 0 || bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            throw std::runtime_error("cannot make the socket " + path);
    }
    ~UnixSocket() { close(m_socket); }

private:
    int m_socket = -1;
};

struct OutputsCase {
    const char* name;
    const char* pipeWireSocket; // under the runtime folder, or none
    const char* pulseSocket;
    const char* folderInstead; // where a folder stands in place of a socket
    bool runtimeFolderSet;
    const char* pulseServer; // PULSE_SERVER, or none
    const char* expected;
};

TEST(AudioOutputs, SoundServersOnlyWhenThereAndNullLast)
{
    const OutputsCase cases[] = {
        {"no server", nullptr, nullptr, nullptr, true, nullptr, "alsa,null"},
        {"no runtime folder", nullptr, nullptr, nullptr, false, nullptr, "alsa,null"},
        {"PipeWire", "pipewire-0", nullptr, nullptr, true, nullptr, "pipewire,alsa,null"},
        {"PulseAudio", nullptr, "pulse/native", nullptr, true, nullptr, "pulse,alsa,null"},
        {"PipeWire with its Pulse server", "pipewire-0", "pulse/native", nullptr, true, nullptr,
         "pipewire,pulse,alsa,null"},
        {"a folder is no server", nullptr, nullptr, "pulse/native", true, nullptr, "alsa,null"},
        {"a Pulse server named by the user", nullptr, nullptr, nullptr, false, "tcp:sound.example", "pulse,alsa,null"},
    };
    for (const OutputsCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder runtime;
        std::optional<UnixSocket> pipeWire, pulse;
        if (c.pipeWireSocket)
            pipeWire.emplace(runtime.File(c.pipeWireSocket));
        if (c.pulseSocket)
            pulse.emplace(runtime.File(c.pulseSocket));
        if (c.folderInstead)
            std::filesystem::create_directories(runtime.File(c.folderInstead));
        ScopedEnvironment runtimeFolder("XDG_RUNTIME_DIR",
                                        c.runtimeFolderSet ? std::optional(runtime.path()) : std::nullopt);
        ScopedEnvironment pulseServer("PULSE_SERVER",
                                      c.pulseServer ? std::optional<std::string>(c.pulseServer) : std::nullopt);
        ScopedEnvironment pipeWireRemote("PIPEWIRE_REMOTE", std::nullopt);
        ScopedEnvironment pipeWireFolder("PIPEWIRE_RUNTIME_DIR", std::nullopt);
        ScopedEnvironment pulseFolder("PULSE_RUNTIME_PATH", std::nullopt);
        EXPECT_EQ(AudioOutputList(), c.expected);
    }
}
} // namespace
