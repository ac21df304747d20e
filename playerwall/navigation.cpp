// Moving through the four clips together, by key and by the wheel: seeks, frame steps,
// the speed, which pane is heard, and one pane's offset against the others.
#include "playerwall/quadplayerdlg.h"

#include "res/resource.h"

namespace {
// In the order of their commands' ids.
constexpr double kSeekSeconds[] = {-1, 1, -5, 5, -60, 60};
constexpr double kSpeedFactors[] = {1 / 1.1, 1.1, 0.5, 2.0};
constexpr double kShiftSeconds = 1.0;
// While the clips play a notch of the wheel seeks this far; paused, it steps a frame.
constexpr double kWheelSeekSeconds = 5.0;
constexpr long kSilent = -10000;
} // namespace

void CQuadPlayerDlg::OnSeek(UINT nID)
{
    const double seconds = kSeekSeconds[nID - ID_SEEK_BACK_1];
    ForEachPaneGuarded([seconds](CMediaPlayer2& pane) { pane.SeekBy(seconds); });
}

void CQuadPlayerDlg::OnStep(UINT nID)
{
    const long frames = nID == ID_STEP_FORWARD ? 1 : -1;
    ForEachPaneGuarded([frames](CMediaPlayer2& pane) { pane.StepFrames(frames); });
}

void CQuadPlayerDlg::OnSpeed(UINT nID)
{
    // One speed for the four: the panes keep it together.
    const double rate = nID == ID_SPEED_NORMAL ? 1.0 : m_pane0.GetRate() * kSpeedFactors[nID - ID_SPEED_SLOWER];
    ForEachPaneGuarded([rate](CMediaPlayer2& pane) { pane.SetRate(rate); });
}

void CQuadPlayerDlg::OnHear(UINT nID)
{
    // Apart from the mute: Mute and Sound on give back what was heard before.
    CMediaPlayer2* heard =
        nID == ID_HEAR_ALL ? nullptr
                           : static_cast<CMediaPlayer2*>(GetDlgItem(IDC_PANE0 + static_cast<int>(nID - ID_HEAR_PANE0)));
    ForEachPaneGuarded([heard](CMediaPlayer2& pane) { pane.SetVolume(!heard || &pane == heard ? 0 : kSilent); });
}

void CQuadPlayerDlg::OnShiftPane(UINT nID)
{
    CMediaPlayer2* pane = PaneUnderCursor();
    if (!pane)
        return;
    switch (nID) {
    case ID_SHIFT_BACK_FRAME:
        pane->ShiftFrames(-1);
        break;
    case ID_SHIFT_FORWARD_FRAME:
        pane->ShiftFrames(1);
        break;
    default:
        pane->SetOffset(pane->GetOffset() + (nID == ID_SHIFT_FORWARD_1 ? kShiftSeconds : -kShiftSeconds));
        break;
    }
}

void CQuadPlayerDlg::OnClearOffsets()
{
    ForEachPaneGuarded([](CMediaPlayer2& pane) { pane.SetOffset(0.0); });
}

BOOL CQuadPlayerDlg::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt)
{
    ScreenToClient(&pt);
    CMediaPlayer2* pane = PaneAt(pt);
    if (!pane)
        return CNewDialog::OnMouseWheel(nFlags, zDelta, pt);
    // A fine wheel turns a notch in several parts.
    m_wheelTurned += zDelta;
    const long notches = m_wheelTurned / WHEEL_DELTA;
    m_wheelTurned %= WHEEL_DELTA;
    if (notches == 0)
        return TRUE;
    if (nFlags & MK_CONTROL)
        pane->ShiftFrames(notches);
    else if (AnyPanePlaying())
        ForEachPaneGuarded([notches](CMediaPlayer2& p) { p.SeekBy(kWheelSeekSeconds * static_cast<double>(notches)); });
    else
        ForEachPaneGuarded([notches](CMediaPlayer2& p) { p.StepFrames(notches); });
    return TRUE;
}

CMediaPlayer2* CQuadPlayerDlg::PaneUnderCursor()
{
    CPoint point;
    GetCursorPos(&point);
    ScreenToClient(&point);
    return PaneAt(point);
}

BOOL CQuadPlayerDlg::AnyPanePlaying()
{
    BOOL playing = FALSE;
    ForEachPaneGuarded([&playing](CMediaPlayer2& pane) { playing = playing || pane.GetPlaying(); });
    return playing;
}
