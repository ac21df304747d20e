// Checks what the X server shows of the main window's pane grid, pixel by pixel: the
// picture the user sees, read back from the root window (GetImage), not from the
// program. Each pane's rectangle, as the layout gives it, must be its colour whole (an
// empty pane black), and every other pixel of the grid the window's background.
//
//   screen_check --window ID --grid X,Y[,W,H] [--scale S] [--wait SECONDS]
//                --pane X,Y,W,H,COLOUR ...
//
// Coordinates are the window's client coordinates before scaling (Qt's logical pixels);
// S is the screen's scale factor. The grid is the part of the client area right of and
// below X,Y (W and H default to the rest of it). The background is taken at the grid's
// top left pixel. COLOUR: black, red, green, blue, yellow, magenta, cyan, orange. With
// --wait it reads again until the screen is right or the seconds are over.
// Prints "ok", or what is wrong and where; exits 0 when right, 1 when not, 2 on misuse.
#include <xcb/xcb.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Colour {
    int r, g, b;
};

const std::map<std::string, Colour> kColours = {
    {"black", {0, 0, 0}},      {"red", {255, 0, 0}},       {"green", {0, 128, 0}},  {"blue", {0, 0, 255}},
    {"yellow", {255, 255, 0}}, {"magenta", {255, 0, 255}}, {"cyan", {0, 255, 255}}, {"orange", {255, 165, 0}},
};
// A clip's flat colour after the engine's conversion, and the background, are within this
// of the colour named, on each channel.
constexpr int kTolerance = 40;

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
    bool Contains(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

struct Pane {
    Rect rect; // device pixels, client coordinates
    std::string colourName;
    Colour colour{};
};

[[noreturn]] void Usage(const char* why)
{
    std::fprintf(stderr, "screen_check: %s\n", why);
    std::exit(2);
}

std::vector<std::string> Split(const std::string& text)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t comma; (comma = text.find(',', start)) != std::string::npos; start = comma + 1)
        parts.push_back(text.substr(start, comma - start));
    parts.push_back(text.substr(start));
    return parts;
}

int Number(const std::string& text)
{
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end)
        Usage(("not a number: " + text).c_str());
    return static_cast<int>(value);
}

// As Qt scales a child window's geometry: each of position and size rounded.
int Scaled(int logical, double scale) { return static_cast<int>(std::lround(logical * scale)); }

bool Near(Colour a, Colour b)
{
    return std::abs(a.r - b.r) <= kTolerance && std::abs(a.g - b.g) <= kTolerance && std::abs(a.b - b.b) <= kTolerance;
}

// What the root window shows of a screen rectangle, as 32-bit pixels (bgr0).
struct Screenshot {
    Rect area;
    std::vector<std::uint32_t> pixels;
    Colour At(int x, int y) const
    {
        const std::uint32_t p = pixels[static_cast<std::size_t>(y - area.y) * area.w + (x - area.x)];
        return {static_cast<int>((p >> 16) & 0xff), static_cast<int>((p >> 8) & 0xff), static_cast<int>(p & 0xff)};
    }
};

class Screen {
public:
    explicit Screen(std::uint32_t window)
        : m_connection(xcb_connect(nullptr, nullptr))
        , m_window(window)
    {
        if (xcb_connection_has_error(m_connection))
            Usage("cannot reach the X server");
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    }
    ~Screen() { xcb_disconnect(m_connection); }

    // The window's client area on the screen; false if the window is gone.
    bool ClientArea(Rect* area)
    {
        using Geometry = std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)>;
        using Origin = std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)>;
        Geometry geometry(xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, m_window), nullptr),
                          &std::free);
        Origin origin(xcb_translate_coordinates_reply(
                          m_connection, xcb_translate_coordinates(m_connection, m_window, m_root, 0, 0), nullptr),
                      &std::free);
        if (!geometry || !origin)
            return false;
        *area = {origin->dst_x, origin->dst_y, geometry->width, geometry->height};
        return true;
    }

    bool Read(Rect area, Screenshot* shot)
    {
        using Image = std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)>;
        Image image(xcb_get_image_reply(
                        m_connection,
                        xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, m_root,
                                      static_cast<std::int16_t>(area.x), static_cast<std::int16_t>(area.y),
                                      static_cast<std::uint16_t>(area.w), static_cast<std::uint16_t>(area.h), ~0u),
                        nullptr),
                    &std::free);
        const std::size_t count = static_cast<std::size_t>(area.w) * area.h;
        if (!image || image->depth != 24 || xcb_get_image_data_length(image.get()) < static_cast<int>(count * 4))
            return false;
        shot->area = area;
        shot->pixels.resize(count);
        std::memcpy(shot->pixels.data(), xcb_get_image_data(image.get()), count * 4);
        return true;
    }

private:
    xcb_connection_t* m_connection;
    std::uint32_t m_window;
    xcb_window_t m_root = 0;
};

// What is wrong in one region, with an example.
struct Fault {
    long pixels = 0;
    int x = 0, y = 0;
    Colour seen{};
};

std::string Describe(Colour c)
{
    for (const auto& [name, colour] : kColours)
        if (Near(c, colour))
            return name + " (" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

// Every pixel of the grid: its pane's colour inside a pane, the background elsewhere.
// Empty when right, else a line for each region that is wrong.
std::vector<std::string> Check(const Screenshot& shot, Rect client, Rect grid, const std::vector<Pane>& panes)
{
    const Colour background = shot.At(client.x + grid.x, client.y + grid.y);
    std::vector<Fault> inside(panes.size());
    Fault outside;
    std::vector<Fault> leaked(panes.size()); // a pane's colour outside every pane
    for (int y = grid.y; y < grid.y + grid.h; ++y) {
        for (int x = grid.x; x < grid.x + grid.w; ++x) {
            const Colour seen = shot.At(client.x + x, client.y + y);
            std::size_t owner = panes.size();
            for (std::size_t i = 0; i < panes.size(); ++i)
                if (panes[i].rect.Contains(x, y))
                    owner = i;
            Fault* fault = nullptr;
            if (owner < panes.size()) {
                if (!Near(seen, panes[owner].colour))
                    fault = &inside[owner];
            } else if (!Near(seen, background)) {
                fault = &outside;
                for (std::size_t i = 0; i < panes.size(); ++i)
                    if (panes[i].colourName != "black" && Near(seen, panes[i].colour))
                        fault = &leaked[i];
            }
            if (fault && fault->pixels++ == 0) {
                fault->x = x;
                fault->y = y;
                fault->seen = seen;
            }
        }
    }
    std::vector<std::string> faults;
    for (std::size_t i = 0; i < panes.size(); ++i) {
        const Rect& r = panes[i].rect;
        if (r.x < grid.x || r.y < grid.y || r.x + r.w > grid.x + grid.w || r.y + r.h > grid.y + grid.h)
            faults.push_back("pane " + std::to_string(i) + " (" + std::to_string(r.w) + "x" + std::to_string(r.h) +
                             " at " + std::to_string(r.x) + "," + std::to_string(r.y) +
                             ") reaches past the window's client area (" + std::to_string(client.w) + "x" +
                             std::to_string(client.h) + ")");
    }
    const auto where = [](const Fault& f) {
        return std::to_string(f.pixels) + " pixels, the first at " + std::to_string(f.x) + "," + std::to_string(f.y) +
               ": " + Describe(f.seen);
    };
    for (std::size_t i = 0; i < panes.size(); ++i) {
        const Rect& r = panes[i].rect;
        const std::string pane = "pane " + std::to_string(i) + " (" + std::to_string(r.w) + "x" + std::to_string(r.h) +
                                 " at " + std::to_string(r.x) + "," + std::to_string(r.y) + ", " + panes[i].colourName +
                                 ")";
        if (inside[i].pixels)
            faults.push_back(pane + " is not " + panes[i].colourName + " at " + where(inside[i]));
        if (leaked[i].pixels)
            faults.push_back(panes[i].colourName + " of " + pane + " shows outside every pane at " + where(leaked[i]));
    }
    if (outside.pixels)
        faults.push_back("the background (" + Describe(background) + ") between the panes is wrong at " +
                         where(outside));
    return faults;
}

} // namespace

int main(int argc, char** argv)
{
    std::uint32_t window = 0;
    double scale = 1.0;
    double waitSeconds = 0.0;
    std::vector<int> gridArgs;
    std::vector<std::vector<std::string>> paneArgs;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc)
            Usage(("no value after " + arg).c_str());
        const std::string value = argv[++i];
        if (arg == "--window")
            window = static_cast<std::uint32_t>(std::strtoul(value.c_str(), nullptr, 0));
        else if (arg == "--scale")
            scale = std::strtod(value.c_str(), nullptr);
        else if (arg == "--wait")
            waitSeconds = std::strtod(value.c_str(), nullptr);
        else if (arg == "--grid")
            for (const std::string& part : Split(value))
                gridArgs.push_back(Number(part));
        else if (arg == "--pane")
            paneArgs.push_back(Split(value));
        else
            Usage(("unknown option " + arg).c_str());
    }
    if (!window || !(scale > 0) || (gridArgs.size() != 2 && gridArgs.size() != 4))
        Usage("--window ID and --grid X,Y[,W,H] are needed");

    std::vector<Pane> panes;
    for (const auto& args : paneArgs) {
        if (args.size() != 5 || !kColours.count(args[4]))
            Usage("--pane takes X,Y,W,H,COLOUR with a known colour");
        Pane pane;
        pane.rect = {Scaled(Number(args[0]), scale), Scaled(Number(args[1]), scale), Scaled(Number(args[2]), scale),
                     Scaled(Number(args[3]), scale)};
        pane.colourName = args[4];
        pane.colour = kColours.at(args[4]);
        panes.push_back(pane);
    }

    Screen screen(window);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(waitSeconds);
    std::vector<std::string> faults;
    for (;;) {
        Rect client;
        Screenshot shot;
        if (!screen.ClientArea(&client)) {
            faults = {"the window is gone"};
        } else {
            Rect grid{Scaled(gridArgs[0], scale), Scaled(gridArgs[1], scale), 0, 0};
            grid.w = gridArgs.size() == 4 ? Scaled(gridArgs[2], scale) : client.w - grid.x;
            grid.h = gridArgs.size() == 4 ? Scaled(gridArgs[3], scale) : client.h - grid.y;
            if (grid.w <= 0 || grid.h <= 0 || grid.x + grid.w > client.w || grid.y + grid.h > client.h)
                faults = {"the grid " + std::to_string(grid.w) + "x" + std::to_string(grid.h) + " at " +
                          std::to_string(grid.x) + "," + std::to_string(grid.y) + " is not inside the client area " +
                          std::to_string(client.w) + "x" + std::to_string(client.h)};
            else if (!screen.Read(client, &shot))
                faults = {"the screen could not be read (is the window inside it?)"};
            else
                faults = Check(shot, client, grid, panes);
        }
        if (faults.empty() || std::chrono::steady_clock::now() >= deadline)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (faults.empty()) {
        std::puts("ok");
        return 0;
    }
    for (const std::string& fault : faults)
        std::puts(fault.c_str());
    return 1;
}
