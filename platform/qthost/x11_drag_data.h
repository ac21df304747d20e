// The list of files a drag brings, read from the drag's selection (XdndSelection) on an
// X connection of the layer's own, while Qt's goes on: Qt's own read waits for the drag
// source with nothing else taken for up to five seconds, and a large list is asked for
// again at each move. The list comes whole in one answer or in parts (ICCCM's INCR);
// each answer is awaited for a bounded time, and a list larger than a bound is given up.
// Uses xcb; the answers are read from the event loop through a socket notifier.
#pragma once

#include <QObject>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QSocketNotifier;
class QTimer;
struct xcb_connection_t;

namespace win32layer {

// What has come of the list.
struct DragList {
    enum class State { Coming, Arrived, Failed };
    State state = State::Coming;
    std::string bytes;   // the text/uri-list, once it has arrived
    std::string failure; // what failed, once it has
};

class X11DragData final : public QObject {
public:
    // The longest a drag source may take for an answer, and the largest list taken.
    static constexpr std::chrono::milliseconds kAnswerWait{2000};
    static constexpr size_t kLargestList = 8u << 20;
    // What is said of a larger list.
    static std::string TooLarge()
    {
        return "their names come to more than " + std::to_string(kLargestList >> 20) + " MB";
    }

    // Asks the drag's source for its list, for the drag over the window (an X window
    // id); nullptr off X or with no server to ask. changed is called from the event
    // loop once the list has arrived or failed.
    static std::unique_ptr<X11DragData> Ask(std::uint32_t target, std::function<void()> changed);
    ~X11DragData() override;

    const DragList& List() const { return m_list; }
    // Whether the source asked has ended. One that ends before its drag does leaves Qt
    // taking the next drag for the same one.
    bool SourceEnded() const { return m_sourceEnded; }

private:
    X11DragData(xcb_connection_t* connection, std::function<void()> changed);
    void Request(std::uint32_t target);
    void TakeEvents();
    void TakeProperty(bool part);
    void Arrive();
    void Fail(const std::string& failure);
    void Changed();

    xcb_connection_t* m_connection;
    std::function<void()> m_changed;
    std::uint32_t m_window = 0;
    std::uint32_t m_selection = 0;
    std::uint32_t m_source = 0; // the window that owned the drag's selection when asked
    bool m_sourceEnded = false;
    std::uint32_t m_property = 0;
    std::uint32_t m_incr = 0;
    bool m_inParts = false;
    DragList m_list;
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::unique_ptr<QTimer> m_timeout;
};

} // namespace win32layer
