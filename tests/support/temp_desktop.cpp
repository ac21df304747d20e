/*
 * One static Setup builds the temporary desktop before main, points the environment at it and
 * deletes it at exit. A test clears the record, starts something, and waits for the record file
 * that the recorder script leaves. Programs started from the test find that file through the
 * inherited VIERRO_RECORD, and both copies of the recorder write to the same one.
 */
#include "temp_desktop.h"

#include "event_wait.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace temp_desktop {
namespace {

void WriteFile(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::trunc);
    out << text;
}

// The streams file is finished before the rename, so it is complete once the record exists. The
// sixth field of the stat file is the session id, equal to the process id for a session leader;
// fields are split at spaces, so the script's own file name must not contain one. An argument with
// a newline in it reads back as several lines.
void WriteRecorder(const fs::path& path)
{
    // One run's arguments, one a line, made visible whole by the rename; before them,
    // where its standard streams lead and whether it leads a session of its own.
    WriteFile(path, "#!/bin/sh\n"
                    "out=\"$VIERRO_RECORD\"\n"
                    "printf '%s\\n' \"$(readlink /proc/$$/fd/0)\" \"$(readlink /proc/$$/fd/1)\" "
                    "\"$(readlink /proc/$$/fd/2)\" > \"$out.streams\"\n"
                    "[ \"$(cut -d' ' -f6 /proc/$$/stat)\" = $$ ] && echo own-session >> \"$out.streams\"\n"
                    "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$out.part\"\n"
                    "mv \"$out.part\" \"$out\"\n");
    fs::permissions(path, fs::perms::owner_all);
}

// The command goes in as given, so a caller whose path has a space must quote it. The types need
// their closing semicolon.
std::string EntryText(const std::string& name, const std::string& exec, const std::string& types, bool terminal = false)
{
    return "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=" + exec + "\nMimeType=" + types + "\n" +
           (terminal ? "Terminal=true\n" : "");
}

fs::path RecordFile() { return fs::path(Root()) / "record"; }

struct Setup {
    std::string root;
    Setup()
    {
        // A writable array, because mkdtemp puts the real name in place of the Xs.
        char pattern[] = "/tmp/vierro-desktop-XXXXXX";
        if (!mkdtemp(pattern))
            throw std::runtime_error("no temporary folder");
        root = pattern;
        fs::path base(root);
        setenv("XDG_DATA_HOME", (base / "data").c_str(), 1);
        setenv("XDG_DATA_DIRS", (base / "system-data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (base / "config").c_str(), 1);
        setenv("XDG_CONFIG_DIRS", (base / "system-config").c_str(), 1);
        setenv("VIERRO_RECORD", RecordFileIn(base).c_str(), 1);
        // Left empty on purpose: with the search paths pointing here, the machine's own entries
        // and defaults are not found.
        fs::create_directories(base / "system-data");
        fs::create_directories(base / "system-config");
        WriteRecorder(base / "bin" / "recorder");
        WriteRecorder(base / "my bin" / "recorder");
        fs::path apps = base / "data" / "applications";
        WriteFile(apps / "vierro-test-web.desktop",
                  EntryText("Web recorder", (base / "bin" / "recorder").string() + " %u",
                            "x-scheme-handler/https;x-scheme-handler/http;"));
        WriteFile(apps / kWebPageEntry,
                  EntryText("Page recorder", (base / "bin" / "recorder").string() + " %U", "text/html;"));
        // Names the default for each type, so the choice does not depend on the order in which
        // entries are found.
        WriteFile(base / "config" / "mimeapps.list", "[Default Applications]\n"
                                                     "x-scheme-handler/https=vierro-test-web.desktop\n"
                                                     "x-scheme-handler/http=vierro-test-web.desktop\n"
                                                     "text/html=" +
                                                         std::string(kWebPageEntry) + "\n");
    }
    ~Setup()
    {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    // Takes the folder as a parameter because the constructor calls it. RecordFile() would go
    // through TheSetup() while its static is still being initialised, which is undefined
    // behaviour.
    static std::string RecordFileIn(const fs::path& base) { return (base / "record").string(); }
};

// Built on first use, so a static initialiser in another file that calls Root() early gets a
// finished desktop too.
Setup& TheSetup()
{
    static Setup setup;
    return setup;
}

// Before main: nothing has read the XDG folders yet.
const bool setUpEarly = (TheSetup(), true);

} // namespace

const std::string& Root() { return TheSetup().root; }

std::string Recorder() { return (fs::path(Root()) / "bin" / "recorder").string(); }

std::string RecorderInSpacedFolder() { return (fs::path(Root()) / "my bin" / "recorder").string(); }

// Keeps the entry's file name, so the default set for text/html still leads to it.
void SetWebPageCommand(const std::string& exec, bool inTerminal)
{
    WriteFile(fs::path(Root()) / "data" / "applications" / kWebPageEntry,
              EntryText("Page recorder", exec, "text/html;", inTerminal));
}

// Only the arguments are removed; the streams file stays until the next run overwrites it.
void ClearRecord()
{
    std::error_code ignored;
    fs::remove(RecordFile(), ignored);
}

std::vector<std::string> WaitForRecord()
{
    // The outcome is not checked: if the file never came, the stream below fails to open and the
    // list is empty. A run without arguments gives an empty list as well.
    WaitFor([] { return fs::exists(RecordFile()); });
    std::vector<std::string> args;
    std::ifstream in(RecordFile());
    for (std::string line; std::getline(in, line);)
        args.push_back(line);
    return args;
}

// Does not wait, so call it after WaitForRecord has seen the run.
std::vector<std::string> RecordedStreams()
{
    std::vector<std::string> lines;
    std::ifstream in(RecordFile().string() + ".streams");
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

bool NoRecordAfterPause()
{
    Pump(300);
    return !fs::exists(RecordFile());
}

} // namespace temp_desktop
