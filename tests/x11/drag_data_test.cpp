// The layer's read of a drag's list of files from the X server (qthost/x11_drag_data.h),
// against drag sources of the test's own: a window on a connection of its own that owns
// the drag's selection and answers the request for the list as each case says, whole
// or in parts, too much, late, never, or not at all because it has ended. Under an X
// server (QT_QPA_PLATFORM=xcb); the list is read while the event loop runs.
#include "qthost/x11_drag_data.h"

#include "event_wait.h"

#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

using win32layer::DragList;
using win32layer::X11DragData;

constexpr size_t kMB = 1u << 20;

enum class Answer {
    Whole,         // the list in one answer
    InParts,       // the list in parts of a megabyte (ICCCM's INCR)
    Refused,       // no list: the request is answered with none
    Never,         // the request is never answered
    FirstPartOnly, // in parts, and no part after the first
    Ends,          // the source ends when asked
};

xcb_atom_t Atom(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

// A drag source that owns the drag's selection and answers from a thread of its own.
class SelectionSource {
public:
    SelectionSource(Answer answer, std::string list)
        : m_answer(answer)
        , m_list(std::move(list))
        , m_connection(xcb_connect(nullptr, nullptr))
    {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        m_window = xcb_generate_id(m_connection);
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        m_selection = Atom(m_connection, "XdndSelection");
        m_incr = Atom(m_connection, "INCR");
        xcb_set_selection_owner(m_connection, m_window, m_selection, XCB_CURRENT_TIME);
        std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
        m_thread = std::thread([this] { Serve(); });
    }
    ~SelectionSource()
    {
        m_stop = true;
        m_thread.join();
        if (m_connection)
            xcb_disconnect(m_connection);
    }
    int Requests() const { return m_requests; }

private:
    void Serve()
    {
        xcb_window_t requestor = 0;
        xcb_atom_t property = 0, target = 0;
        size_t sent = 0;
        while (!m_stop) {
            xcb_generic_event_t* event = xcb_poll_for_event(m_connection);
            if (!event) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                continue;
            }
            const int type = event->response_type & 0x7f;
            if (type == XCB_SELECTION_REQUEST) {
                const auto* request = reinterpret_cast<const xcb_selection_request_event_t*>(event);
                ++m_requests;
                requestor = request->requestor;
                property = request->property;
                target = request->target;
                Answered(request, sent);
            } else if (type == XCB_PROPERTY_NOTIFY) {
                const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
                // The reader took a part: the next one, and an empty one at the end.
                if (notify->window == requestor && notify->atom == property && notify->state == XCB_PROPERTY_DELETE &&
                    sent <= m_list.size() && !(m_answer == Answer::FirstPartOnly && sent > 0))
                    SendPart(requestor, property, target, sent);
            }
            std::free(event);
        }
    }

    void Answered(const xcb_selection_request_event_t* request, size_t& sent)
    {
        switch (m_answer) {
        case Answer::Never:
            return;
        case Answer::Ends:
            xcb_disconnect(m_connection);
            m_connection = nullptr;
            m_stop = true;
            return;
        case Answer::Whole:
            xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, request->requestor, request->property,
                                request->target, 8, static_cast<std::uint32_t>(m_list.size()), m_list.data());
            break;
        case Answer::InParts:
        case Answer::FirstPartOnly: {
            const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
            xcb_change_window_attributes(m_connection, request->requestor, XCB_CW_EVENT_MASK, &events);
            const auto size = static_cast<std::uint32_t>(m_list.size());
            xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, request->requestor, request->property, m_incr, 32,
                                1, &size);
            sent = 0;
            break;
        }
        case Answer::Refused:
            break;
        }
        xcb_selection_notify_event_t notify{};
        notify.response_type = XCB_SELECTION_NOTIFY;
        notify.requestor = request->requestor;
        notify.selection = request->selection;
        notify.target = request->target;
        notify.property = m_answer == Answer::Refused ? xcb_atom_t{XCB_ATOM_NONE} : request->property;
        union {
            xcb_selection_notify_event_t event;
            char bytes[32];
        } out{};
        out.event = notify;
        xcb_send_event(m_connection, 0, request->requestor, 0, out.bytes);
        xcb_flush(m_connection);
    }

    void SendPart(xcb_window_t requestor, xcb_atom_t property, xcb_atom_t target, size_t& sent)
    {
        const size_t part = std::min(kMB, m_list.size() - sent);
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, requestor, property, target, 8,
                            static_cast<std::uint32_t>(part), m_list.data() + sent);
        xcb_flush(m_connection);
        // Past the end once the empty part has gone.
        sent += part == 0 ? 1 : part;
    }

    Answer m_answer;
    std::string m_list;
    xcb_connection_t* m_connection;
    xcb_window_t m_window = 0;
    xcb_atom_t m_selection = 0;
    xcb_atom_t m_incr = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_requests{0};
    std::thread m_thread;
};

// A list of about the size given, of one file and as many more as it takes.
std::string ListOf(size_t bytes)
{
    std::string list = "file:///clips/first.mp4\r\n";
    while (list.size() < bytes)
        list += "file:///clips/" + std::string(200, 'a') + ".mp4\r\n";
    return list;
}

struct ReadCase {
    const char* name;
    Answer answer;
    size_t listBytes;
    DragList::State state;
    const char* failure; // when it fails
};

const ReadCase kCases[] = {
    {"a small list, whole", Answer::Whole, 30, DragList::State::Arrived, ""},
    {"a list of 3 MB, whole", Answer::Whole, 3 * kMB, DragList::State::Arrived, ""},
    {"a list of 3 MB, in parts", Answer::InParts, 3 * kMB, DragList::State::Arrived, ""},
    {"a list of 9 MB, whole", Answer::Whole, 9 * kMB, DragList::State::Failed, "their names come to more than 8 MB"},
    {"a list of 9 MB, in parts", Answer::InParts, 9 * kMB, DragList::State::Failed,
     "their names come to more than 8 MB"},
    {"no list", Answer::Refused, 30, DragList::State::Failed, "the program they were dragged from sent no names"},
    {"no answer", Answer::Never, 30, DragList::State::Failed,
     "the program they were dragged from did not send their names in time"},
    {"the first part only", Answer::FirstPartOnly, 3 * kMB, DragList::State::Failed,
     "the program they were dragged from did not send their names in time"},
    {"the source ends when asked", Answer::Ends, 30, DragList::State::Failed,
     "the program they were dragged from has ended"},
};

TEST(X11DragData, ReadsTheListOnceWholeOrInPartsAndGivesUpOnTooMuchTooLateOrNoSource)
{
    QWidget target;
    target.resize(100, 100);
    target.show();
    ASSERT_TRUE(WaitFor([&] { return target.windowHandle() && target.windowHandle()->isExposed(); }));
    for (const ReadCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::string list = ListOf(c.listBytes);
        SelectionSource source(c.answer, list);
        int changes = 0;
        const auto asked = std::chrono::steady_clock::now();
        std::unique_ptr<X11DragData> data =
            X11DragData::Ask(static_cast<std::uint32_t>(target.winId()), [&] { ++changes; });
        ASSERT_TRUE(data);
        ASSERT_TRUE(WaitFor([&] { return data->List().state != DragList::State::Coming; }));
        const auto took = std::chrono::steady_clock::now() - asked;
        Pump(50);
        EXPECT_EQ(changes, 1);
        EXPECT_EQ(data->List().state, c.state);
        if (c.state == DragList::State::Arrived) {
            EXPECT_TRUE(data->List().bytes == list) << data->List().bytes.size() << " bytes of " << list.size();
        } else {
            EXPECT_EQ(data->List().failure, c.failure);
            EXPECT_TRUE(data->List().bytes.empty());
        }
        // A source is waited for no longer than the bound, whatever it does; one that has
        // ended, not at all.
        EXPECT_LT(took, X11DragData::kAnswerWait + std::chrono::seconds(2));
        if (c.answer == Answer::Ends) {
            EXPECT_TRUE(data->SourceEnded());
        }
        EXPECT_EQ(source.Requests(), 1);
    }
}

} // namespace
