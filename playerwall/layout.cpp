// The two-by-two grid: computed afresh from the sizes the panes have taken.
#include "playerwall/quadplayerdlg.h"

#include "res/resource.h"

#include <algorithm>

namespace {
constexpr int kGap = 10;
constexpr int kFrameWidth = 20;
constexpr int kFrameHeight = 40;
} // namespace

void CQuadPlayerDlg::LayoutPanes()
{
    m_pane0.SetAutoSize(TRUE);
    m_pane1.SetAutoSize(TRUE);
    m_pane2.SetAutoSize(TRUE);
    m_pane3.SetAutoSize(TRUE);

    CMediaPlayer2* pane[4];
    CRect rc[4];
    for (int i = 0; i < 4; i++) {
        pane[i] = static_cast<CMediaPlayer2*>(GetDlgItem(IDC_PANE0 + i));
        pane[i]->GetWindowRect(&rc[i]);
        ScreenToClient(&rc[i]);
        pane[i]->SetProperty1018(TRUE);
    }

    int x2 = std::max(rc[0].right, rc[2].right) + kGap;
    int y2 = std::max(rc[0].bottom, rc[1].bottom) + kGap;
    pane[1]->SetWindowPos(nullptr, x2, rc[1].top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    pane[2]->SetWindowPos(nullptr, rc[2].left, y2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    pane[3]->SetWindowPos(nullptr, x2, y2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);

    for (int i = 0; i < 4; i++) {
        pane[i]->GetWindowRect(&rc[i]);
        ScreenToClient(&rc[i]);
    }

    // Small panes must not cut the control panel off: the window reaches below it, by
    // the same margin as below the panes. The panel's frame is the template's one
    // control without an id of its own.
    CRect panel;
    GetDlgItem(IDC_STATIC)->GetWindowRect(&panel);
    ScreenToClient(&panel);

    SetWindowPos(nullptr, 0, 0, std::max(rc[1].right, rc[3].right) + kFrameWidth,
                 std::max({rc[2].bottom, rc[3].bottom, panel.bottom}) + kFrameHeight, SWP_NOMOVE | SWP_NOZORDER);
}
