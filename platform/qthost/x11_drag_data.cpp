/*
 * Reads the list of files in a drag straight from its source, over an X connection separate from
 * Qt's. Ask opens the connection and Request sends the question; after that Qt's event loop drives
 * the reading, with a socket notifier calling TakeEvents and a timer limiting the wait. The bytes
 * gather in m_list, whose state leaves Coming once, for Arrived or Failed, and the owner's
 * callback is then queued. Events are still read afterwards, to notice when the source ends.
 */
#include "qthost/x11_drag_data.h"

#include "qthost/xcb_reply.h"

#include <QGuiApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <xcb/xcb.h>

#include <array>
#include <cstring>

namespace {

// Request unpacks the atoms by position, as selection, target, incr and property, so the order
// here and there must stay the same.
constexpr const char* kAtomNames[] = {"XdndSelection", "text/uri-list", "INCR", "VIERRO_DRAG_LIST"};

} // namespace

namespace win32layer {

// Null means that this way of reading is not to be had: Qt runs on another platform than xcb, or
// no connection could be made. Later failures are told through changed instead.
std::unique_ptr<X11DragData> X11DragData::Ask(std::uint32_t target, std::function<void()> changed)
{
    if (QGuiApplication::platformName() != "xcb")
        return nullptr;
    // The server Qt is on: the session's display.
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        // xcb_connect returns an object even when it fails, and that object has to be released
        // too.
        xcb_disconnect(connection);
        return nullptr;
    }
    std::unique_ptr<X11DragData> data(new X11DragData(connection, std::move(changed)));
    // Even if this fails at once, the caller holds the result before changed runs, since the call
    // is queued.
    data->Request(target);
    return data;
}

X11DragData::X11DragData(xcb_connection_t* connection, std::function<void()> changed)
    : m_connection(connection)
    , m_changed(std::move(changed))
{
}

X11DragData::~X11DragData()
{
    // The notifier goes first: disconnecting closes the descriptor it watches, and the number
    // could then belong to another file. The server destroys the answer window along with the
    // connection.
    m_notifier.reset();
    xcb_disconnect(m_connection);
}

void X11DragData::Request(std::uint32_t dropTarget)
{
    std::array<xcb_intern_atom_cookie_t, std::size(kAtomNames)> asked{};
    // The requests all go out before the first reply is awaited, so the names together cost about
    // one round trip.
    for (size_t i = 0; i < asked.size(); ++i)
        asked[i] =
            xcb_intern_atom(m_connection, 0, static_cast<std::uint16_t>(std::strlen(kAtomNames[i])), kAtomNames[i]);
    std::array<xcb_atom_t, std::size(kAtomNames)> atoms{};
    for (size_t i = 0; i < asked.size(); ++i) {
        const XcbReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(m_connection, asked[i], nullptr));
        atoms[i] = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    }
    const auto [selection, target, incr, property] = atoms;
    m_selection = selection;
    m_incr = incr;
    m_property = property;
    // The source's selection window is watched: its end ends the drag.
    const XcbReply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(m_connection, xcb_get_selection_owner(m_connection, selection), nullptr));
    // A selection without an owner gives window 0. Watching that fails with an error, so it counts
    // as a source that has ended.
    m_source = owner ? owner->owner : xcb_window_t{XCB_WINDOW_NONE};
    // Event masks are kept per client, so this one leaves the source's own choice of events alone.
    const std::uint32_t structure = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    const XcbReply<xcb_generic_error_t> gone(xcb_request_check(
        m_connection, xcb_change_window_attributes_checked(m_connection, m_source, XCB_CW_EVENT_MASK, &structure)));
    m_sourceEnded = gone != nullptr;

    // The window the answer is put on: the drag source writes the list into one of its
    // properties, in parts watched through its property changes. A child of the window
    // the drag is over, never shown: a source that answers only the drag's target (Qt's
    // does, for a request that gives no time) finds that window above it.
    m_window = xcb_generate_id(m_connection);
    const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, dropTarget, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
    xcb_convert_selection(m_connection, m_window, selection, target, property, XCB_CURRENT_TIME);
    // Requests wait in xcb's buffer, and no reply is awaited here that would send them.
    xcb_flush(m_connection);

    m_notifier = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(m_connection), QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, this, [this] { TakeEvents(); });
    m_timeout = std::make_unique<QTimer>();
    m_timeout->setSingleShot(true);
    QObject::connect(m_timeout.get(), &QTimer::timeout, this,
                     [this] { Fail("the program they were dragged from did not send their names in time"); });
    m_timeout->start(kAnswerWait);
    // Left until now because Fail stops the timer, which must exist by then.
    if (m_sourceEnded)
        Fail("the program they were dragged from has ended");
}

void X11DragData::TakeEvents()
{
    // Drained until nothing is left: xcb may take several events off the socket at once, also
    // while TakeProperty waits for its reply, and those already in its queue would not wake the
    // notifier.
    for (;;) {
        const XcbReply<xcb_generic_event_t> event(xcb_poll_for_event(m_connection));
        if (!event) {
            if (xcb_connection_has_error(m_connection)) {
                // A broken socket can stay readable, and the notifier would fire again and again.
                m_notifier->setEnabled(false);
                Fail("the display's connection broke");
            }
            return;
        }
        // The top bit marks an event sent by another client, as the source's selection notice is:
        // 0x9f becomes 0x1f, which is 31, XCB_SELECTION_NOTIFY.
        const int type = event->response_type & 0x7f;
        if (type == XCB_DESTROY_NOTIFY &&
            reinterpret_cast<const xcb_destroy_notify_event_t*>(event.get())->window == m_source) {
            m_sourceEnded = true;
            Fail("the program they were dragged from has ended");
        }
        // Below the check for the source's end, which must be noted even after the list has
        // arrived.
        if (m_list.state != DragList::State::Coming)
            continue;
        switch (type) {
        case XCB_SELECTION_NOTIFY: {
            const auto* notify = reinterpret_cast<const xcb_selection_notify_event_t*>(event.get());
            if (notify->property == XCB_ATOM_NONE)
                Fail("the program they were dragged from sent no names");
            else
                TakeProperty(false);
            break;
        }
        case XCB_PROPERTY_NOTIFY: {
            const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event.get());
            // Deleting the property raises this event as well, with another state. The source's
            // first write is announced before its selection notice, while m_inParts is still
            // false, and is passed over.
            if (m_inParts && notify->atom == m_property && notify->state == XCB_PROPERTY_NEW_VALUE)
                TakeProperty(true);
            break;
        }
        default:
            break;
        }
    }
}

void X11DragData::TakeProperty(bool part)
{
    // Read and deleted in one request, at most one byte past the bound; the deletion asks
    // the source for the next part of a list sent in parts.
    const std::uint32_t words = static_cast<std::uint32_t>((kLargestList - m_list.bytes.size()) / 4 + 1);
    const XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        m_connection, xcb_get_property(m_connection, 1, m_window, m_property, XCB_GET_PROPERTY_TYPE_ANY, 0, words),
        nullptr));
    xcb_flush(m_connection);
    if (!reply)
        return Fail("the program they were dragged from sent no names");
    const auto* value = static_cast<const char*>(xcb_get_property_value(reply.get()));
    const size_t length = static_cast<size_t>(xcb_get_property_value_length(reply.get()));
    // The property holds no names yet, only the notice that they will come in parts; nothing is
    // added to the list.
    if (!part && reply->type == m_incr) {
        m_inParts = true;
        m_timeout->start(kAnswerWait);
        return;
    }
    // The request counts in words of four bytes, so a little too much can come with nothing left
    // after it. With a bound of 10 and 4 bytes held, 6 / 4 + 1 asks for 2 words; a part of 7 bytes
    // fits, but 4 + 7 is past 10. Refusing it also keeps the subtraction above from going below
    // zero.
    if (reply->bytes_after > 0 || m_list.bytes.size() + length > kLargestList)
        return Fail(TooLarge());
    m_list.bytes.append(value, length);
    // A list sent whole is complete at once, even when empty; one sent in parts ends with a part
    // of no bytes.
    if (!part || length == 0)
        return Arrive();
    // The wait starts afresh with each part, so it limits the silence between parts and not the
    // whole transfer.
    m_timeout->start(kAnswerWait);
}

void X11DragData::Arrive()
{
    m_timeout->stop();
    m_list.state = DragList::State::Arrived;
    Changed();
}

// The queued call is tied to this object and is dropped if the object is destroyed first.
void X11DragData::Changed()
{
    // From the event loop: the one told may end this reading.
    QMetaObject::invokeMethod(
        this, [this] { m_changed(); }, Qt::QueuedConnection);
}

void X11DragData::Fail(const std::string& failure)
{
    // The first outcome stands: a source that ends after its list has arrived does not take the
    // list away.
    if (m_list.state != DragList::State::Coming)
        return;
    m_timeout->stop();
    m_list.bytes.clear();
    m_list.bytes.shrink_to_fit();
    m_list.state = DragList::State::Failed;
    m_list.failure = failure;
    Changed();
}

} // namespace win32layer
