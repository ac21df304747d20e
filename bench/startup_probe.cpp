// Times a program's start-up as a user sees it, from the X server's side, from the moment
// it is started (just before fork and exec). Prints one line:
//   first_window_ms=... create_ms=... map_ms=... paint_ms=...
// first_window_ms: the program's first window of any kind (Qt makes a hidden one as it
// connects to the display); create, map and paint: the first top-level window drawn
// into, when it was created, mapped, and first drawn into (the X server's Damage report
// of the first rendering in it: its contents painted, not just a window on the screen).
// Then it ends the program (SIGKILL, by its process id) and waits for it.
// With --until-exit, no window is watched: the program runs to its end and its output is
// its own (see startup_entry.cpp). Either way the program finds its start, on
// CLOCK_MONOTONIC in nanoseconds, in STARTUP_PROBE_START_NS.
// Usage: startup_probe [--until-exit] PROGRAM [ARGUMENTS...]   (under $DISPLAY)
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

namespace {

// A window that is never painted in this long fails the probe.
constexpr double kTimeoutMs = 10000;

std::int64_t NowNs()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1'000'000'000LL + now.tv_nsec;
}

// The program being watched, ended with the probe whatever way the probe ends.
pid_t g_child = -1;

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "startup_probe: %s\n", what);
    if (g_child > 0) {
        kill(g_child, SIGKILL);
        waitpid(g_child, nullptr, 0);
    }
    std::exit(2);
}

// The Damage extension's requests, by their major opcode.
int g_damageOpcode = -1;

// A window may be gone before its Damage is made (Qt makes and drops windows as it
// starts), or take none (an input-only one): neither is a failure of the probe's.
int IgnoreWindowsWithoutDamage(Display*, XErrorEvent* error)
{
    if (error->request_code != g_damageOpcode)
        Fail("the X server reported an error");
    return 0;
}

int ConnectionLost(Display*) { Fail("the connection to the X server was lost"); }

pid_t Start(char** argv, int closeInChild)
{
    const std::string start = std::to_string(NowNs());
    const pid_t child = fork();
    if (child < 0)
        Fail("fork failed");
    if (child == 0) {
        if (closeInChild >= 0)
            close(closeInChild);
        setenv("STARTUP_PROBE_START_NS", start.c_str(), 1);
        execvp(argv[0], argv);
        std::perror(argv[0]);
        _exit(127);
    }
    return child;
}

int RunUntilExit(char** argv)
{
    int status = 0;
    waitpid(Start(argv, -1), &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 2 && std::strcmp(argv[1], "--until-exit") == 0)
        return RunUntilExit(argv + 2);
    if (argc < 2)
        Fail("usage: startup_probe [--until-exit] PROGRAM [ARGUMENTS...]");

    Display* display = XOpenDisplay(nullptr);
    if (!display)
        Fail("cannot open the display");
    int damageEvent = 0, damageError = 0, firstEvent = 0, firstError = 0;
    if (!XDamageQueryExtension(display, &damageEvent, &damageError) ||
        !XQueryExtension(display, "DAMAGE", &g_damageOpcode, &firstEvent, &firstError))
        Fail("the X server has no Damage extension");
    // Top-level windows are the root's children (no window manager reparents them here).
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    const std::int64_t start = NowNs();
    XSetErrorHandler(IgnoreWindowsWithoutDamage);
    XSetIOErrorHandler(ConnectionLost);
    const pid_t child = g_child = Start(argv + 1, ConnectionNumber(display));
    const auto sinceStart = [start] { return (NowNs() - start) / 1e6; };

    std::map<Window, double> createdAt, mappedAt;
    double firstWindow = -1, created = -1, mapped = -1, painted = -1;
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    while (painted < 0) {
        if (!XPending(display)) {
            const double left = kTimeoutMs - sinceStart();
            if (left <= 0 || poll(&connection, 1, static_cast<int>(left) + 1) < 0)
                break;
            if (waitpid(child, nullptr, WNOHANG) == child)
                Fail("the program ended before it painted a window");
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        const double now = sinceStart();
        if (event.type == CreateNotify && event.xcreatewindow.parent == root) {
            // Watched from its creation, so that no drawing into it can come first.
            XDamageCreate(display, event.xcreatewindow.window, XDamageReportNonEmpty);
            XFlush(display);
            createdAt[event.xcreatewindow.window] = now;
            if (firstWindow < 0)
                firstWindow = now;
        } else if (event.type == MapNotify && event.xmap.event == root) {
            mappedAt[event.xmap.window] = now;
        } else if (event.type == damageEvent + XDamageNotify) {
            // Only a shown window counts: nothing drawn off the screen is seen.
            const Window window = reinterpret_cast<XDamageNotifyEvent*>(&event)->drawable;
            if (const auto shown = mappedAt.find(window); shown != mappedAt.end()) {
                created = createdAt[window];
                mapped = shown->second;
                painted = now;
            }
        }
    }

    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    g_child = -1;
    if (painted < 0)
        Fail("no window was painted in time");
    std::printf("first_window_ms=%.1f create_ms=%.1f map_ms=%.1f paint_ms=%.1f\n", firstWindow, created, mapped,
                painted);
    return 0;
}
