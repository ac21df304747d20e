// Qt for the program's own process, as the framework's entry point starts it: on the
// platform chosen for the session's displays, with the program's name, and its event
// loop. No Qt header: the framework above the host sees only this.
#pragma once

#include <memory>
#include <string>

namespace win32host {

// Qt's application object while it lasts.
class HostSession {
public:
    virtual ~HostSession() = default;
};

// Qt sees only the program file's name (argv0); program begins the one-line notices.
// With no display to show windows on, says so in one line on stderr and ends the
// process with status 1.
std::unique_ptr<HostSession> StartHostForProgram(const char* argv0, const std::string& program);
void SetHostApplicationName(const char* name);
int RunHostLoop();

} // namespace win32host
