#include "bench/pane_pictures.h"

#include <QBackingStore>
#include <QEvent>
#include <QImage>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {
// Rows read of each painted picture: the clips' clock, moving line and squares change
// some of them in every frame.
constexpr int kSampledRows = 32;
} // namespace

PanePictures::PanePictures(std::array<QWidget*, 4> panes)
    : m_panes(panes)
{
    m_clock.start();
    for (QWidget* pane : m_panes)
        pane->installEventFilter(this);
}

PanePictures::~PanePictures()
{
    for (QWidget* pane : m_panes)
        pane->removeEventFilter(this);
}

double PanePictures::Now() const { return m_clock.nsecsElapsed() / 1e6; }

void PanePictures::Watch()
{
    m_new = {};
    m_watching = true;
    m_takingBaseline = true;
    for (QWidget* pane : m_panes)
        pane->repaint();
    m_takingBaseline = false;
}

PanePictures::Times PanePictures::NewPictures()
{
    m_watching = false;
    return m_new;
}

bool PanePictures::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_watching || event->type() != QEvent::Paint)
        return false;
    const auto found = std::find(m_panes.begin(), m_panes.end(), watched);
    if (found == m_panes.end())
        return false;
    const auto pane = static_cast<size_t>(found - m_panes.begin());
    const double now = Now();
    // The pane paints here, inside the window's paint, the only time its backing store
    // may be read.
    watched->event(event);
    const std::uint64_t checksum = PaintedChecksum(static_cast<int>(pane));
    if (!m_takingBaseline && checksum != m_checksums[pane])
        m_new[pane].push_back(now);
    m_checksums[pane] = checksum;
    return true;
}

std::uint64_t PanePictures::PaintedChecksum(int pane) const
{
    QWidget* widget = m_panes[static_cast<size_t>(pane)];
    const auto* image = dynamic_cast<const QImage*>(widget->window()->backingStore()->paintDevice());
    if (!image) {
        std::fprintf(stderr, "the window's backing store is not an image: pictures cannot be compared\n");
        std::exit(1);
    }
    const QRect area = QRect(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size()) & image->rect();
    const int step = std::max(1, area.height() / kSampledRows);
    std::uint64_t sum = 14695981039346656037ull; // FNV-1a
    for (int y = area.top(); y <= area.bottom(); y += step) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(image->constScanLine(y)) + area.left();
        for (int x = 0; x < area.width(); ++x)
            sum = (sum ^ row[x]) * 1099511628211ull;
    }
    return sum;
}
