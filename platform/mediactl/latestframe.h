// The one frame a pane has drawn and the UI thread has not yet taken. Each new frame
// takes the place of one still waiting (dropped, as a player drops a frame it is late
// for), so that a UI thread that falls behind never has more than one frame a pane
// queued. Any thread; std::mutex and QImage.
#pragma once

#include <QImage>

#include <mutex>

class LatestFrame {
public:
    // True when the UI thread must be told: no notice of an earlier frame is on its way.
    bool Put(QImage frame);
    // The waiting frame, null if none; the next Put tells again.
    QImage Take();

private:
    std::mutex m_mutex;
    QImage m_frame;
    bool m_told = false;
};
