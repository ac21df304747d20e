// Waiting in tests: the event loop runs (posted messages, engine events, repaints) until
// a condition holds or the time is up. It sleeps between events instead of spinning, so
// the threads under test get the CPU.
#pragma once

#include <QTimer>

#include <functional>

// False when the condition did not hold within the time.
bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 10000);
// Lets queued work run for a while.
void Pump(int ms = 50);

// Runs the body once, from inside whatever loop is running then (a popup menu's, a modal
// dialog's), as soon as find() yields what it looks for; polled, since such loops are
// entered by the code under test.
template <class T>
class WhenUp {
public:
    WhenUp(std::function<T()> find, std::function<void(T)> body)
        : m_find(std::move(find))
        , m_body(std::move(body))
    {
        m_poll.setInterval(5);
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            if (T found = m_find()) {
                m_poll.stop();
                m_ran = true;
                m_body(found);
            }
        });
        m_poll.start();
    }
    bool ran() const { return m_ran; }

private:
    QTimer m_poll;
    std::function<T()> m_find;
    std::function<void(T)> m_body;
    bool m_ran = false;
};
