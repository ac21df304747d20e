// The X server's side of a pane's frames (xcb, xcb-shm, System V shared memory).
#include "mediactl/x11framesurface.h"

#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {
constexpr std::size_t kAlignment = 64;
constexpr int kBytesPerPixel = 4;
constexpr std::uint8_t kDepth = 24;
// What the server copies of a frame at a time (see Put).
constexpr std::size_t kStripBytes = 2 * 1024 * 1024;

bool ServerShares(xcb_connection_t* connection)
{
    xcb_shm_query_version_reply_t* reply =
        xcb_shm_query_version_reply(connection, xcb_shm_query_version(connection), nullptr);
    const bool shares = reply != nullptr;
    std::free(reply);
    return shares;
}

bool IsTrueColour24(xcb_connection_t* connection, std::uint32_t window)
{
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
    const bool ok = geometry && geometry->depth == kDepth;
    std::free(geometry);
    return ok;
}
xcb_atom_t Atom(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

// Qt names every X window it makes after the program and its process. The picture's
// window and the pane's window it sits in are part of the main window, not windows of
// their own: what looks for the program's windows (task lists, scripts) must find the
// main window only.
void Unname(xcb_connection_t* connection, std::uint32_t window)
{
    for (const char* name : {"WM_NAME", "_NET_WM_NAME", "_NET_WM_PID", "WM_CLASS", "WM_CLIENT_MACHINE"})
        xcb_delete_property(connection, window, Atom(connection, name));
}

std::uint32_t ParentOf(xcb_connection_t* connection, std::uint32_t window)
{
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr);
    const std::uint32_t parent = tree ? tree->parent : 0;
    std::free(tree);
    return parent;
}
} // namespace

std::unique_ptr<X11FrameSurface> X11FrameSurface::Create(std::uint32_t window)
{
    // The display Qt itself connected to.
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection) || !ServerShares(connection) || !IsTrueColour24(connection, window)) {
        xcb_disconnect(connection);
        return nullptr;
    }
    Unname(connection, window);
    Unname(connection, ParentOf(connection, window));
    // Whatever is exposed of the window, before a frame comes and while a pane is empty,
    // the server itself fills in black: Qt makes it with no background, which leaves
    // what was drawn over it.
    const std::uint32_t black = 0;
    xcb_change_window_attributes(connection, window, XCB_CW_BACK_PIXEL, &black);
    xcb_flush(connection);
    return std::unique_ptr<X11FrameSurface>(new X11FrameSurface(connection, window));
}

X11FrameSurface::X11FrameSurface(xcb_connection_t* connection, std::uint32_t window)
    : m_connection(connection)
    , m_window(window)
{
    m_gc = xcb_generate_id(m_connection);
    // Frames only: no expose events for what a copy could not reach.
    const std::uint32_t noExposures = 0;
    xcb_create_gc(m_connection, m_gc, m_window, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
}

X11FrameSurface::~X11FrameSurface()
{
    Detach();
    xcb_free_gc(m_connection, m_gc);
    xcb_disconnect(m_connection);
}

bool X11FrameSurface::Attach(std::size_t bytes)
{
    const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (id < 0)
        return false;
    void* pixels = shmat(id, nullptr, 0);
    if (pixels == reinterpret_cast<void*>(-1)) {
        shmctl(id, IPC_RMID, nullptr);
        return false;
    }
    const std::uint32_t segment = xcb_generate_id(m_connection);
    xcb_generic_error_t* error =
        xcb_request_check(m_connection, xcb_shm_attach_checked(m_connection, segment, id, /*read_only=*/1));
    // Marked for removal at once: it goes when both sides have let go, even if we crash.
    shmctl(id, IPC_RMID, nullptr);
    if (error) {
        std::free(error);
        shmdt(pixels);
        return false;
    }
    m_segment = segment;
    m_pixels = pixels;
    m_bytes = bytes;
    return true;
}

void X11FrameSurface::Detach()
{
    if (!m_pixels)
        return;
    xcb_shm_detach(m_connection, m_segment);
    WaitForServer();
    shmdt(m_pixels);
    m_pixels = nullptr;
    m_bytes = 0;
    m_holdsFrame = false;
}

FrameSurface::Buffer X11FrameSurface::Take(QSize size)
{
    const std::size_t rowBytes = static_cast<std::size_t>(size.width()) * kBytesPerPixel;
    const std::size_t stride = (rowBytes + kAlignment - 1) / kAlignment * kAlignment;
    const std::size_t bytes = stride * size.height();
    if (bytes != m_bytes) {
        Detach();
        if (!Attach(bytes))
            return {};
    }
    m_stride = stride;
    m_holdsFrame = false;
    return {m_pixels, m_stride};
}

FrameSurface::Shown X11FrameSurface::Show(QSize size)
{
    m_size = size;
    m_holdsFrame = true;
    Put();
    return Shown::Now;
}

void X11FrameSurface::Discard() { m_holdsFrame = false; }

void X11FrameSurface::ShowAgain()
{
    if (m_holdsFrame)
        Put();
    else
        Clear();
}

void X11FrameSurface::Clear()
{
    m_holdsFrame = false;
    const std::uint32_t black = 0;
    xcb_change_gc(m_connection, m_gc, XCB_GC_FOREGROUND, &black);
    const xcb_rectangle_t everything{0, 0, UINT16_MAX, UINT16_MAX};
    xcb_poly_fill_rectangle(m_connection, m_window, m_gc, 1, &everything);
    WaitForServer();
}

void X11FrameSurface::Put()
{
    // The server copies one request whole before it turns to another client's: the
    // panes due at one moment, a frame each, would change one after another (a 1080p
    // frame takes it about a millisecond). In strips, each waited for, their copies take
    // turns, and the four pictures change together.
    const int height = m_size.height();
    const int rows = std::max(1, static_cast<int>(kStripBytes / m_stride));
    for (int top = 0; top < height; top += rows) {
        const int strip = std::min(rows, height - top);
        xcb_shm_put_image(m_connection, m_window, m_gc, static_cast<std::uint16_t>(m_stride / kBytesPerPixel),
                          static_cast<std::uint16_t>(height), 0, static_cast<std::uint16_t>(top),
                          static_cast<std::uint16_t>(m_size.width()), static_cast<std::uint16_t>(strip), 0,
                          static_cast<std::int16_t>(top), kDepth, XCB_IMAGE_FORMAT_Z_PIXMAP, /*send_event=*/0,
                          m_segment, 0);
        WaitForServer();
    }
}

void X11FrameSurface::WaitForServer()
{
    // The server takes requests in order: once this one's answer is back, the copy out
    // of the segment is done and the next frame may be drawn into it. Errors (the window
    // already gone, as at a pane's close) are let go.
    std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection))
        std::free(event);
}
