// Watches the four panes' widgets paint and tells, on one clock, when a paint showed a
// picture the pane had not shown before: what each paint left in the window's backing
// store is read back right after it, so what is compared is what was painted, and a
// repaint of the same picture (a new play state, say) is not taken for a frame.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QWidget>

#include <array>
#include <cstdint>
#include <vector>

class PanePictures : public QObject {
public:
    using Times = std::array<std::vector<double>, 4>;

    explicit PanePictures(std::array<QWidget*, 4> panes);
    ~PanePictures() override;

    // Milliseconds on the watch's clock.
    double Now() const;
    // From now on, notes each paint that shows a new picture; what the panes show now
    // is what the first new pictures are told from.
    void Watch();
    // When each pane painted a new picture since Watch; the watch ends.
    Times NewPictures();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::uint64_t PaintedChecksum(int pane) const;

    std::array<QWidget*, 4> m_panes;
    QElapsedTimer m_clock;
    bool m_watching = false;
    bool m_takingBaseline = false;
    std::array<std::uint64_t, 4> m_checksums{};
    Times m_new;
};
