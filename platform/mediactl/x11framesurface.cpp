// The X server's side of a pane's frames (xcb, xcb-shm, System V shared memory).
#include "mediactl/x11framesurface.h"

#include "mediactl/x11framepresenter.h"

#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <sys/ipc.h>
#include <sys/shm.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <iterator>

namespace {
constexpr std::size_t kAlignment = 64;
constexpr int kBytesPerPixel = 4;
constexpr std::uint8_t kDepth = 24;

// The properties Qt names every X window with. Interned once for the process, all asked
// before any answer is waited for: an atom stays the same as long as the server runs.
constexpr const char* kNameProperties[] = {"WM_NAME", "_NET_WM_NAME", "_NET_WM_PID", "WM_CLASS", "WM_CLIENT_MACHINE"};
constexpr std::size_t kNamePropertyCount = std::size(kNameProperties);

const std::array<xcb_atom_t, kNamePropertyCount>& NameAtoms(xcb_connection_t* connection)
{
    static const std::array<xcb_atom_t, kNamePropertyCount> atoms = [connection] {
        std::array<xcb_intern_atom_cookie_t, kNamePropertyCount> asked;
        for (std::size_t i = 0; i < kNamePropertyCount; ++i)
            asked[i] = xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(kNameProperties[i])),
                                       kNameProperties[i]);
        std::array<xcb_atom_t, kNamePropertyCount> interned{};
        for (std::size_t i = 0; i < kNamePropertyCount; ++i) {
            xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, asked[i], nullptr);
            interned[i] = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
            std::free(reply);
        }
        return interned;
    }();
    return atoms;
}

// Qt names every X window it makes after the program and its process. The picture's
// window and the pane's window it sits in are part of the main window, not windows of
// their own: what looks for the program's windows (task lists, scripts) must find the
// main window only.
void Unname(xcb_connection_t* connection, std::uint32_t window)
{
    for (xcb_atom_t atom : NameAtoms(connection))
        if (atom != XCB_ATOM_NONE)
            xcb_delete_property(connection, window, atom);
}
} // namespace

std::unique_ptr<X11FrameSurface> X11FrameSurface::Create(std::uint32_t window)
{
    X11FramePresenter* presenter = X11FramePresenter::Instance();
    if (!presenter)
        return nullptr;
    xcb_connection_t* connection = presenter->Connection();
    // Asked together, answered in one round trip: each pane's window is made while the
    // main window is shown.
    const xcb_get_geometry_cookie_t geometryAsked = xcb_get_geometry(connection, window);
    const xcb_query_tree_cookie_t treeAsked = xcb_query_tree(connection, window);
    xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(connection, geometryAsked, nullptr);
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(connection, treeAsked, nullptr);
    const bool trueColour24 = geometry && geometry->depth == kDepth;
    const std::uint32_t parent = tree ? tree->parent : 0;
    std::free(geometry);
    std::free(tree);
    if (!trueColour24)
        return nullptr;
    Unname(connection, window);
    if (parent)
        Unname(connection, parent);
    // Whatever is exposed of the window, before a frame comes and while a pane is empty,
    // the server itself fills in black: Qt makes it with no background, which leaves
    // what was drawn over it.
    const std::uint32_t black = 0;
    xcb_change_window_attributes(connection, window, XCB_CW_BACK_PIXEL, &black);
    xcb_flush(connection);
    return std::unique_ptr<X11FrameSurface>(new X11FrameSurface(*presenter, window));
}

X11FrameSurface::X11FrameSurface(X11FramePresenter& presenter, std::uint32_t window)
    : m_presenter(presenter)
    , m_connection(presenter.Connection())
    , m_window(window)
{
    m_gc = xcb_generate_id(m_connection);
    // Frames only: no expose events for what a copy could not reach.
    const std::uint32_t noExposures = 0;
    xcb_create_gc(m_connection, m_gc, m_window, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
    m_presenter.AddSurface();
}

X11FrameSurface::~X11FrameSurface()
{
    m_presenter.RemoveSurface();
    // Nothing draws the window's picture again (its engine was let go, and the pane is
    // empty until the next file): it does not stay on the screen.
    Blacken();
    Detach();
    xcb_free_gc(m_connection, m_gc);
    xcb_flush(m_connection);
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
    // Our side goes first, so the server's attachment is the last: the segment's pages
    // stay for any copy still to come out of it and are returned by the server as it
    // detaches. Neither side waits for the other.
    shmdt(m_pixels);
    xcb_shm_detach(m_connection, m_segment);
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
    Blacken();
    m_presenter.WaitForServer();
}

void X11FrameSurface::Blacken()
{
    // The window's own black, to its edges. Not a fill "larger than any window": the
    // server notes what changed on the screen in 16-bit corners, where such a rectangle
    // wraps to nothing, and what goes by that note (the pointer the server draws itself,
    // with its copy of what lies under it, or a compositor) shows the old picture on.
    xcb_clear_area(m_connection, /*exposures=*/0, m_window, 0, 0, 0, 0);
}

void X11FrameSurface::Put()
{
    m_presenter.Put(
        {m_window, m_gc, m_segment, static_cast<int>(m_stride / kBytesPerPixel), m_size.width(), m_size.height()});
}
