// Start-up of a program to the first painted pixel of its window, as the X server has it:
// starts the program, waits for a viewable top-level window of the given name and reads
// that window's contents back from the server until one pixel is not the black of an
// unpainted window (the server's root is black, started with -br, and Qt's windows have
// no background of their own, so an unpainted one shows black). Prints
//   mapped_ms=... painted_ms=...
// counted from just before the program was started, then kills it. Exits 1 when no
// painted window appeared within 10 s.
// Usage: first_paint WINDOW_NAME PROGRAM [ARGUMENT...]
#include <xcb/xcb.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;
// Between two reads of the window: often enough for a fine figure, seldom enough that
// the reading does not slow the start it measures.
constexpr auto kPollInterval = std::chrono::milliseconds(1);
constexpr auto kGiveUp = std::chrono::seconds(10);

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <typename T>
Reply<T> Owned(T* reply)
{
    return Reply<T>(reply, &std::free);
}

bool IsViewable(xcb_connection_t* x, xcb_window_t window)
{
    const auto attributes = Owned(xcb_get_window_attributes_reply(x, xcb_get_window_attributes(x, window), nullptr));
    return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

std::string NameOf(xcb_connection_t* x, xcb_window_t window)
{
    const auto name = Owned(xcb_get_property_reply(
        x, xcb_get_property(x, 0, window, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 256), nullptr));
    if (!name)
        return {};
    return std::string(static_cast<const char*>(xcb_get_property_value(name.get())),
                       static_cast<size_t>(xcb_get_property_value_length(name.get())));
}

// The root's viewable child of that name, if there is one yet.
std::optional<xcb_window_t> FindWindow(xcb_connection_t* x, xcb_window_t root, const std::string& wanted)
{
    const auto tree = Owned(xcb_query_tree_reply(x, xcb_query_tree(x, root), nullptr));
    if (!tree)
        return std::nullopt;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i)
        if (IsViewable(x, children[i]) && NameOf(x, children[i]) == wanted)
            return children[i];
    return std::nullopt;
}

// Whether any pixel of the window, as the server shows it, is not black.
bool HasPaintedPixel(xcb_connection_t* x, xcb_window_t window)
{
    const auto geometry = Owned(xcb_get_geometry_reply(x, xcb_get_geometry(x, window), nullptr));
    if (!geometry)
        return false;
    const auto image = Owned(xcb_get_image_reply(
        x, xcb_get_image(x, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, geometry->width, geometry->height, 0x00ffffff),
        nullptr));
    if (!image)
        return false;
    const uint8_t* data = xcb_get_image_data(image.get());
    const int length = xcb_get_image_data_length(image.get());
    for (int i = 0; i < length; ++i)
        if (data[i] != 0)
            return true;
    return false;
}

double MsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s WINDOW_NAME PROGRAM [ARGUMENT...]\n", argv[0]);
        return 2;
    }
    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x)) {
        std::fprintf(stderr, "first_paint: cannot open the display\n");
        return 2;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    const std::string wanted = argv[1];

    const Clock::time_point start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[2], argv + 2);
        std::perror("first_paint: exec");
        _exit(127);
    }

    std::optional<xcb_window_t> window;
    double mapped = -1;
    double painted = -1;
    while (Clock::now() - start < kGiveUp) {
        if (!window) {
            window = FindWindow(x, root, wanted);
            if (window)
                mapped = MsSince(start);
        }
        if (window && HasPaintedPixel(x, *window)) {
            painted = MsSince(start);
            break;
        }
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child) {
            std::fprintf(stderr, "first_paint: %s ended before its window was painted\n", argv[2]);
            return 1;
        }
        usleep(std::chrono::duration_cast<std::chrono::microseconds>(kPollInterval).count());
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    xcb_disconnect(x);
    if (painted < 0) {
        std::fprintf(stderr, "first_paint: no painted window named %s within %lld s\n", wanted.c_str(),
                     static_cast<long long>(kGiveUp.count()));
        return 1;
    }
    std::printf("mapped_ms=%.1f painted_ms=%.1f\n", mapped, painted);
    return 0;
}
