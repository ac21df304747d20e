// The sound servers' sockets (POSIX stat and the passwd entry, the servers' own variables
// and PulseAudio's client configuration files).
#include "mediactl/soundservers.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {
constexpr char kPulseSystemSocket[] = "/var/run/pulse/native";

std::string Variable(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool Exists(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

bool IsSocket(const std::string& path)
{
    struct stat info;
    return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

std::string Trimmed(const std::string& text)
{
    const std::size_t begin = text.find_first_not_of(" \t\r");
    return begin == std::string::npos ? std::string() : text.substr(begin, text.find_last_not_of(" \t\r") - begin + 1);
}

// HOME, else the passwd entry's, as libpulse takes it.
std::string HomeFolder()
{
    if (std::string home = Variable("HOME"); !home.empty())
        return home;
    const long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    return "";
}

std::string MachineId()
{
    for (const char* file : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        std::string id;
        if (std::ifstream(file) >> id)
            return id;
    }
    return "";
}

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

// Where a session without a runtime folder keeps the server's: a link, under the
// configuration folder, named after the machine.
std::string PulseRuntimeFolderWithoutSession()
{
    const std::string home = HomeFolder();
    const std::string id = MachineId();
    if (home.empty() || id.empty())
        return "";
    std::string folder = home + "/.pulse";
    if (!Exists(folder)) {
        const std::string config = Variable("XDG_CONFIG_HOME");
        folder = (config.empty() ? home + "/.config" : config) + "/pulse";
    }
    return folder + "/" + id + "-runtime";
}

std::string PulseUserSocket()
{
    std::string folder = Variable("PULSE_RUNTIME_PATH");
    if (folder.empty() && !Variable("XDG_RUNTIME_DIR").empty())
        folder = Variable("XDG_RUNTIME_DIR") + "/pulse";
    if (folder.empty())
        folder = PulseRuntimeFolderWithoutSession();
    return folder.empty() ? std::string() : folder + "/native";
}

// The client configuration file libpulse reads: the one PULSE_CLIENTCONFIG names, else
// the first there of the user's and the system's.
std::string PulseClientConfiguration()
{
    if (std::string named = Variable("PULSE_CLIENTCONFIG"); !named.empty())
        return named;
    std::vector<std::string> places;
    if (const std::string home = HomeFolder(); !home.empty())
        places = {home + "/.pulse/client.conf", home + "/.config/pulse/client.conf"};
    places.push_back("/etc/pulse/client.conf");
    const auto first = std::find_if(places.begin(), places.end(), Exists);
    return first == places.end() ? std::string() : *first;
}

// The configuration's default-server, read as libpulse reads it: the file, then those of
// its ".d" folder in order; the last word holds.
std::string ConfiguredPulseServers()
{
    const std::string configuration = PulseClientConfiguration();
    if (configuration.empty() || !Exists(configuration))
        return "";
    std::vector<std::string> files = {configuration};
    std::vector<std::string> parts;
    std::error_code error;
    for (auto entry = std::filesystem::directory_iterator(configuration + ".d", error);
         !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
        if (entry->path().extension() == ".conf")
            parts.push_back(entry->path());
    }
    std::sort(parts.begin(), parts.end());
    files.insert(files.end(), parts.begin(), parts.end());

    std::string servers;
    for (const std::string& file : files) {
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) {
            line.erase(std::min(line.find_first_of("#;"), line.size()));
            const std::size_t equals = line.find('=');
            if (equals != std::string::npos && Trimmed(line.substr(0, equals)) == "default-server")
                servers = Trimmed(line.substr(equals + 1));
        }
    }
    return servers;
}

std::string NamedPulseServers()
{
    std::string servers = Variable("PULSE_SERVER");
    return servers.empty() ? ConfiguredPulseServers() : servers;
}

// One entry of a server list: "unix:PATH" or a plain path is a local socket, the rest
// ("tcp:host", "host:port" ...) a server elsewhere. A "{machine-id}" before it names the
// machine it is for.
bool PulseServerEntryIsThere(std::string server)
{
    if (server.starts_with('{')) {
        const std::size_t end = server.find('}');
        server.erase(0, end == std::string::npos ? end : end + 1);
    }
    if (server.starts_with("unix:"))
        return IsSocket(server.substr(5));
    if (server.starts_with('/'))
        return IsSocket(server);
    return !server.empty();
}

// Before main, while the process has one thread.
const bool g_noPulseServerStarted = (StartNoPulseServer(), true);
} // namespace

bool PipeWireServerIsThere() { return IsSocket(PipeWireSocket()); }

bool PulseServerIsThere()
{
    const std::string named = NamedPulseServers();
    if (named.empty())
        return IsSocket(PulseUserSocket()) || IsSocket(kPulseSystemSocket);
    std::istringstream servers(named);
    for (std::string server; servers >> server;) {
        if (PulseServerEntryIsThere(server))
            return true;
    }
    return false;
}

void StartNoPulseServer()
{
    if (!NamedPulseServers().empty() || PulseServerIsThere())
        return;
    std::string servers = std::string("unix:") + kPulseSystemSocket;
    if (const std::string user = PulseUserSocket(); !user.empty())
        servers = "unix:" + user + " " + servers;
    setenv("PULSE_SERVER", servers.c_str(), 1);
}
