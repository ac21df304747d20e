#include "qthost/x11_window_origin.h"

#include "qthost/xcb_reply.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cmath>
#include <memory>

namespace win32layer {

void RefreshX11WindowOrigin(QWidget* window)
{
    // Qt's offscreen platform has an X11 interface of its own, with no connection.
    if (QGuiApplication::platformName() != "xcb")
        return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    QWindow* handle = window ? window->windowHandle() : nullptr;
    if (!connection || !handle || !window->isVisible())
        return;
    const auto id = static_cast<xcb_window_t>(window->winId());
    // Both asked at once: one round trip.
    const xcb_get_geometry_cookie_t geometryAsked = xcb_get_geometry(connection, id);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const xcb_translate_coordinates_cookie_t originAsked = xcb_translate_coordinates(connection, id, root, 0, 0);
    const XcbReply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(connection, geometryAsked, nullptr));
    const XcbReply<xcb_translate_coordinates_reply_t> origin(
        xcb_translate_coordinates_reply(connection, originAsked, nullptr));
    if (!geometry || !origin)
        return;
    // Qt's place for the window in the X server's pixels.
    const qreal ratio = handle->devicePixelRatio();
    if (std::lround(handle->x() * ratio) == origin->dst_x && std::lround(handle->y() * ratio) == origin->dst_y)
        return;
    // Sent to the window itself, as the window manager sends it: Qt takes a sent
    // ConfigureNotify's position as the window's place on the screen.
    // An event goes out as 32 bytes, more than the struct holds.
    union {
        xcb_configure_notify_event_t told;
        char bytes[32];
    } event{};
    xcb_configure_notify_event_t& told = event.told;
    told.response_type = XCB_CONFIGURE_NOTIFY;
    told.event = id;
    told.window = id;
    told.above_sibling = XCB_WINDOW_NONE;
    told.x = origin->dst_x;
    told.y = origin->dst_y;
    told.width = geometry->width;
    told.height = geometry->height;
    told.border_width = geometry->border_width;
    xcb_send_event(connection, 0, id, XCB_EVENT_MASK_STRUCTURE_NOTIFY, event.bytes);
    xcb_flush(connection);
}

} // namespace win32layer
