// What the four panes of the real main window show, as the X server has them, for the
// tests that run the window in-process under Xvfb: clips that carry their frame numbers
// (bench/frame_code.h) loaded into the panes, the panes' rectangles for the benchmark's
// watch, the frames once the screen has stood still, and frames as a failure prints them.
#pragma once

#include "bench/pane_pictures.h"
#include "core/window.h"
#include "main_window_harness.h"
#include "res/resource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <random>
#include <string>

struct NumberedClip {
    std::string file;
    double fps;
};

inline void LoadClips(TestableMainWindow& dlg, const std::array<NumberedClip, 4>& clips)
{
    for (int i = 0; i < 4; ++i) {
        dlg.Pane(i).SetFileName(Clip(clips[static_cast<size_t>(i)].file).c_str());
        dlg.LayoutPanes();
    }
}

// The panes' rectangles in the window, for the watch.
inline std::array<QRect, 4> PaneRects(TestableMainWindow& dlg)
{
    std::array<QRect, 4> rects;
    for (int i = 0; i < 4; ++i) {
        const QWidget* pane = win32layer::WidgetOf(::GetDlgItem(dlg.m_hWnd, IDC_PANE0 + i));
        rects[static_cast<size_t>(i)] = QRect(pane->mapTo(pane->window(), QPoint(0, 0)), pane->size());
    }
    return rects;
}

inline std::uint32_t WindowOf(TestableMainWindow& dlg)
{
    return static_cast<std::uint32_t>(win32layer::WidgetOf(dlg.m_hWnd)->winId());
}

// The frames the panes show once the screen has stood still for a while: a pause or a
// seek may still be bringing its engine to the frame.
inline std::array<int, 4> SettledFrames(PanePictures& pictures)
{
    constexpr double kStillMs = 400;
    const double from = pictures.Now();
    EXPECT_TRUE(WaitFor([&] { return pictures.Now() - std::max(from, pictures.LastChange()) >= kStillMs; }, 60000))
        << "the panes did not come to rest";
    return pictures.Shown();
}

// The seed of a test's random orders: TEST_SEED when given, to run a failure again.
inline unsigned TestSeed()
{
    if (const char* given = std::getenv("TEST_SEED"))
        return static_cast<unsigned>(std::strtoul(given, nullptr, 10));
    return std::random_device{}();
}

inline std::string Frames(const std::array<int, 4>& frames)
{
    std::string text;
    for (int frame : frames)
        text += std::to_string(frame) + " ";
    return text;
}
