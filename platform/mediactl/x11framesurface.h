// Frames drawn straight into memory the X server shares with us and copied from there
// into the pane's own X window by the server: no copy through the UI thread and Qt's
// backing store. The render threads talk to the server on a connection of their own
// (X11FramePresenter's), so the UI thread never waits for a frame. xcb and MIT-SHM.
#pragma once

#include "mediactl/framesurface.h"

#include <cstdint>
#include <memory>

class X11FramePresenter;
struct xcb_connection_t;

class X11FrameSurface final : public FrameSurface {
public:
    // Null where the window cannot be drawn to this way: no X server with shared memory
    // to reach (a remote display), or a window that is not 24-bit TrueColor.
    static std::unique_ptr<X11FrameSurface> Create(std::uint32_t window);
    ~X11FrameSurface() override;

    Buffer Take(QSize size) override;
    Shown Show(QSize size) override;
    void Discard() override;
    void ShowAgain() override;
    void Clear() override;

private:
    X11FrameSurface(X11FramePresenter& presenter, std::uint32_t window);
    bool Attach(std::size_t bytes);
    void Detach();
    void Put();
    void Blacken();

    X11FramePresenter& m_presenter;
    xcb_connection_t* m_connection; // the presenter's
    std::uint32_t m_window;
    std::uint32_t m_gc = 0;
    // The one segment frames are drawn into; the server has copied each frame out of it
    // before the next is drawn.
    std::uint32_t m_segment = 0;
    void* m_pixels = nullptr;
    std::size_t m_bytes = 0;
    std::size_t m_stride = 0;
    QSize m_size; // of the frame the segment holds
    bool m_holdsFrame = false;
};
