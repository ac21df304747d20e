// The audio outputs an engine tries: the sound servers' only when their socket is there,
// never one that is unsafe with four engines, and always the null output last. Where
// PulseAudio's clients find a server, and the places they are told to look where there
// is none.
#include "mediactl/audiooutputs.h"
#include "mediactl/soundservers.h"

#include "mediaplayer_harness.h"
#include "scoped_environment.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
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
        ScopedEnvironment pulseConfiguration("PULSE_CLIENTCONFIG", runtime.File("client.conf"));
        EXPECT_EQ(AudioOutputList(), c.expected);
    }
}

// The machine's id as libpulse reads it, for the socket of a session without a runtime
// folder; empty where the machine has none.
std::string MachineId()
{
    std::string id;
    std::ifstream("/etc/machine-id") >> id;
    return id;
}

// A user's PulseAudio surroundings in a folder of their own: HOME, a runtime folder (set or
// not), the client configuration (the file PULSE_CLIENTCONFIG names), and nothing named.
class PulseSurroundings {
public:
    PulseSurroundings(bool runtimeFolderSet, const std::string& clientConfiguration)
        : m_home("HOME", m_folder.File("home"))
        , m_runtime("XDG_RUNTIME_DIR", runtimeFolderSet ? std::optional(m_folder.File("runtime")) : std::nullopt)
        , m_configuration("PULSE_CLIENTCONFIG", m_folder.File("client.conf"))
    {
        std::filesystem::create_directories(m_folder.File("home"));
        std::filesystem::create_directories(m_folder.File("runtime"));
        if (!clientConfiguration.empty())
            std::ofstream(m_folder.File("client.conf")) << clientConfiguration;
    }
    std::string File(const std::string& name) const { return m_folder.File(name); }

private:
    TempFolder m_folder;
    ScopedEnvironment m_home;
    ScopedEnvironment m_runtime;
    ScopedEnvironment m_configuration;
    ScopedEnvironment m_server{"PULSE_SERVER", std::nullopt};
    ScopedEnvironment m_runtimePath{"PULSE_RUNTIME_PATH", std::nullopt};
    ScopedEnvironment m_configHome{"XDG_CONFIG_HOME", std::nullopt};
};

struct PulseCase {
    const char* name;
    bool runtimeFolderSet;
    const char* socket;              // a socket made under the surroundings' folder, or none
    const char* pulseServer;         // PULSE_SERVER, or none; "@" stands for the folder
    const char* clientConfiguration; // the client configuration's text
    bool there;
};

TEST(PulseServer, ThereWhereItsClientsLook)
{
    const std::string session = "home/.config/pulse/" + MachineId() + "-runtime/native";
    const PulseCase cases[] = {
        {"nothing", true, nullptr, nullptr, "", false},
        {"the runtime folder's", true, "runtime/pulse/native", nullptr, "", true},
        {"a session's without a runtime folder", false, session.c_str(), nullptr, "", true},
        {"a runtime folder's, not looked at without one", false, "runtime/pulse/native", nullptr, "", false},
        {"a network server named", true, nullptr, "tcp:sound.example", "", true},
        {"a socket named, not there", true, nullptr, "unix:@/elsewhere/native", "", false},
        {"a socket named, there", true, "elsewhere/native", "{machine}unix:@/elsewhere/native", "", true},
        {"a socket named, not where it is", true, "runtime/pulse/native", "@/elsewhere/native", "", false},
        {"the configuration's server", true, nullptr, nullptr,
         "; sound\ndefault-server = tcp:sound.example # the box\n", true},
        {"a configuration without one", true, nullptr, nullptr, "autospawn = yes\n; default-server = tcp:x\n", false},
    };
    for (const PulseCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (MachineId().empty() && c.socket == session.c_str())
            continue;
        PulseSurroundings surroundings(c.runtimeFolderSet, c.clientConfiguration);
        std::optional<UnixSocket> socket;
        if (c.socket)
            socket.emplace(surroundings.File(c.socket));
        std::string server = c.pulseServer ? c.pulseServer : "";
        if (const std::size_t at = server.find('@'); at != std::string::npos)
            server.replace(at, 1, surroundings.File(""));
        ScopedEnvironment named("PULSE_SERVER", c.pulseServer ? std::optional(server) : std::nullopt);
        EXPECT_EQ(PulseServerIsThere(), c.there);
    }
}

TEST(PulseServer, WithNoneThereItsClientsAreToldWhereOneWouldBe)
{
    {
        SCOPED_TRACE("a runtime folder");
        PulseSurroundings surroundings(true, "");
        StartNoPulseServer();
        const std::string own = surroundings.File("runtime/pulse/native");
        EXPECT_STREQ(std::getenv("PULSE_SERVER"), ("unix:" + own + " unix:/var/run/pulse/native").c_str());
        // The servers the process named are not taken for servers there.
        EXPECT_EQ(AudioOutputList(), "alsa,null");
        UnixSocket started(own);
        EXPECT_EQ(AudioOutputList(), "pulse,alsa,null");
    }
    if (!MachineId().empty()) {
        SCOPED_TRACE("no runtime folder");
        PulseSurroundings surroundings(false, "");
        StartNoPulseServer();
        EXPECT_STREQ(std::getenv("PULSE_SERVER"),
                     ("unix:" + surroundings.File("home/.config/pulse/" + MachineId() + "-runtime/native") +
                      " unix:/var/run/pulse/native")
                         .c_str());
    }
    // Where a server is there or named, nothing is changed.
    const std::pair<const char*, const char*> left[] = {
        {"a server there", ""},
        {"a server configured", "default-server = tcp:sound.example\n"},
    };
    for (const auto& [what, configuration] : left) {
        SCOPED_TRACE(what);
        PulseSurroundings surroundings(true, configuration);
        std::optional<UnixSocket> running;
        if (!*configuration)
            running.emplace(surroundings.File("runtime/pulse/native"));
        StartNoPulseServer();
        EXPECT_EQ(std::getenv("PULSE_SERVER"), nullptr);
    }
    {
        SCOPED_TRACE("a server named");
        PulseSurroundings surroundings(true, "");
        ScopedEnvironment named("PULSE_SERVER", "tcp:sound.example");
        StartNoPulseServer();
        EXPECT_STREQ(std::getenv("PULSE_SERVER"), "tcp:sound.example");
    }
}
} // namespace
