// A temporary desktop for the tests of the registry's view, of starting programs and of
// opening links: the XDG folders point into a fresh temporary folder before anything
// reads them (at static initialisation, before GIO caches them), with desktop entries
// for https/http addresses and for web pages whose commands are a recorder script that
// writes its arguments to a file.
#pragma once

#include <string>
#include <vector>

namespace temp_desktop {

// The web page handler's desktop entry (the default for text/html), and the registry
// key that holds its command line.
inline constexpr char kWebPageEntry[] = "vierro-test-html.desktop";
inline constexpr char kWebPageCommandKey[] = "vierro-test-html.desktop\\shell\\open\\command";

// The temporary folder, and the recorder (also under a folder with a space in it).
const std::string& Root();
std::string Recorder();
std::string RecorderInSpacedFolder();

// Rewrites the Exec line of the web page handler's entry (text/html), and whether the
// entry says its program runs in a terminal.
void SetWebPageCommand(const std::string& exec, bool inTerminal = false);

// Forgets what the recorder wrote; then waits (a generous while) for its next run and
// returns its arguments after the program's name, or nothing if it did not run.
void ClearRecord();
std::vector<std::string> WaitForRecord();
// Where the recorder's last run had its standard input, output and error, and
// "own-session" after them if it led a session of its own.
std::vector<std::string> RecordedStreams();
// True if the recorder has written nothing since ClearRecord, after a short pause for
// a run that should not come.
bool NoRecordAfterPause();

} // namespace temp_desktop
