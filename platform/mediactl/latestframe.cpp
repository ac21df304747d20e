#include "mediactl/latestframe.h"

#include <utility>

bool LatestFrame::Put(QImage frame)
{
    {
        std::lock_guard lock(m_mutex);
        std::swap(m_frame, frame);
        if (m_told)
            return false;
        m_told = true;
    }
    // The frame it replaced, if any, goes back to its pool here, outside the lock.
    return true;
}

QImage LatestFrame::Take()
{
    std::lock_guard lock(m_mutex);
    m_told = false;
    return std::exchange(m_frame, QImage());
}
