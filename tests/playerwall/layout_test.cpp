// The two-by-two layout: four panes of mixed sizes worked out by hand, stability,
// shrinking, and the edges it never moves; on the test double, whose panes take the
// sizes a test gives them.
#include "main_window_harness.h"
#include "recording_control.h"
#include "res/resource.h"

#include <gtest/gtest.h>

namespace {

Rect PaneRect(TestableMainWindow& dlg, int i)
{
    return AsRect(ClientRectOf(dlg, GetDlgItem(dlg.m_hWnd, IDC_PANE0 + i)));
}

// Puts the panes where a case has them before the call, at their own sizes.
void PlacePanes(TestableMainWindow& dlg, RecordingControls& doubles, const Rect (&before)[4])
{
    for (int i = 0; i < 4; ++i) {
        doubles.contentSize[static_cast<size_t>(i)] =
            QSize(before[i].right - before[i].left, before[i].bottom - before[i].top);
        SetWindowPos(GetDlgItem(dlg.m_hWnd, IDC_PANE0 + i), nullptr, before[i].left, before[i].top,
                     before[i].right - before[i].left, before[i].bottom - before[i].top, SWP_NOZORDER);
    }
}

TEST(Layout, FourPanesOfMixedSizesLandWhereWorkedOutByHand)
{
    RecordingControls doubles;
    RunMainWindow([&](TestableMainWindow& dlg) {
        const Rect before[4] = {{150, 25, 470, 290}, {365, 25, 565, 185}, {150, 235, 350, 395}, {365, 235, 685, 500}};
        PlacePanes(dlg, doubles, before);
        dlg.LayoutPanes();
        EXPECT_EQ(PaneRect(dlg, 0), (Rect{150, 25, 470, 290}));
        EXPECT_EQ(PaneRect(dlg, 1), (Rect{480, 25, 680, 185}));
        EXPECT_EQ(PaneRect(dlg, 2), (Rect{150, 300, 350, 460}));
        EXPECT_EQ(PaneRect(dlg, 3), (Rect{480, 300, 800, 565}));
        EXPECT_EQ(OuterSize(dlg), QSize(820, 605));

        // Again, with nothing changed: the same places and size.
        dlg.LayoutPanes();
        EXPECT_EQ(PaneRect(dlg, 1), (Rect{480, 25, 680, 185}));
        EXPECT_EQ(PaneRect(dlg, 3), (Rect{480, 300, 800, 565}));
        EXPECT_EQ(OuterSize(dlg), QSize(820, 605));
    });
}

TEST(Layout, ShrinksAsWellAsGrowsAndKeepsTheFixedEdges)
{
    RecordingControls doubles;
    RunMainWindow([&](TestableMainWindow& dlg) {
        Rect first0 = PaneRect(dlg, 0);
        Rect first1 = PaneRect(dlg, 1);
        Rect first2 = PaneRect(dlg, 2);
        // Pane 0 grows to 640 x 360: the right column and the bottom row move out.
        doubles.contentSize[0] = QSize(640, 360);
        dlg.LayoutPanes();
        Rect grown1 = PaneRect(dlg, 1);
        EXPECT_EQ(grown1.left, first0.left + 640 + 10);
        EXPECT_EQ(PaneRect(dlg, 2).top, first0.top + 360 + 10);
        QSize grown = OuterSize(dlg);
        // It shrinks back to 320 x 240: they come back in, and the window shrinks.
        doubles.contentSize[0] = QSize(320, 240);
        dlg.LayoutPanes();
        EXPECT_EQ(PaneRect(dlg, 1).left, first0.left + 320 + 10);
        EXPECT_EQ(PaneRect(dlg, 3).top, first0.top + 240 + 10);
        EXPECT_LT(OuterSize(dlg).width(), grown.width());
        EXPECT_LT(OuterSize(dlg).height(), grown.height());
        // Pane 0 never moves, pane 1 keeps its top, pane 2 its left.
        Rect now0 = PaneRect(dlg, 0);
        EXPECT_EQ(now0.left, first0.left);
        EXPECT_EQ(now0.top, first0.top);
        EXPECT_EQ(PaneRect(dlg, 1).top, first1.top);
        EXPECT_EQ(PaneRect(dlg, 2).left, first2.left);
    });
}

TEST(Layout, TheRightColumnFollowsWhicheverLeftPaneReachesFurther)
{
    RecordingControls doubles;
    RunMainWindow([&](TestableMainWindow& dlg) {
        doubles.contentSize[2] = QSize(500, 100); // wider than pane 0
        doubles.contentSize[1] = QSize(100, 400); // taller than pane 0
        dlg.LayoutPanes();
        Rect p1 = PaneRect(dlg, 1), p2 = PaneRect(dlg, 2), p3 = PaneRect(dlg, 3);
        EXPECT_EQ(p1.left, p2.right + 10);
        EXPECT_EQ(p3.left, p2.right + 10);
        EXPECT_EQ(p2.top, p1.bottom + 10);
        EXPECT_EQ(p3.top, p1.bottom + 10);
        EXPECT_EQ(OuterSize(dlg), QSize(std::max(p1.right, p3.right) + 20, std::max(p2.bottom, p3.bottom) + 40));
    });
}

TEST(Layout, TheFirstLayoutSizesTheWindowAroundFourEmptyPanes)
{
    RecordingControls doubles;
    RunMainWindow([&](TestableMainWindow& dlg) {
        // The template puts pane 0 at (102, 15) units: (179, 24) pixels.
        EXPECT_EQ(PaneRect(dlg, 0), (Rect{179, 24, 179 + 224, 24 + 170}));
        EXPECT_EQ(PaneRect(dlg, 3), (Rect{413, 204, 413 + 224, 204 + 170}));
        EXPECT_EQ(OuterSize(dlg), QSize(657, 414));
    });
}

// Four small pictures: the window still holds the whole control panel, with the margin
// the panes get below them (the group box ends at 175 units: 284 pixels).
TEST(Layout, SmallPanesNeverCutTheControlPanelOff)
{
    RecordingControls doubles;
    RunMainWindow([&](TestableMainWindow& dlg) {
        for (QSize& size : doubles.contentSize)
            size = QSize(160, 90);
        dlg.LayoutPanes();
        EXPECT_EQ(PaneRect(dlg, 3), (Rect{179 + 160 + 10, 24 + 90 + 10, 179 + 160 + 10 + 160, 24 + 90 + 10 + 90}));
        EXPECT_EQ(OuterSize(dlg), QSize(179 + 160 + 10 + 160 + 20, 284 + 40));
        RECT client;
        GetClientRect(dlg.m_hWnd, &client);
        for (int id : {IDC_MUTE, IDC_SOUND_ON, IDC_STATIC})
            EXPECT_LE(ClientRectOf(dlg, GetDlgItem(dlg.m_hWnd, id)).bottom, client.bottom) << "control " << id;
    });
}

} // namespace
