// The control panel's group commands, the panes' end-of-stream events and the
// always-on-top box.
#include "playerwall/quadplayerdlg.h"

#include "framework/afxdisp.h"
#include "res/resource.h"

// Carries out the control panel's commands on the four panes together, and restarts a single pane
// when its stream ends. Play, pause and mute go through ForEachPaneGuarded, while stop works in
// two passes of its own. The sink map tells the panes apart by control id, and each event handler
// passes its own pane to ReplayIfContinuous.
BEGIN_EVENTSINK_MAP(CQuadPlayerDlg, CNewDialog)
    ON_EVENT(CQuadPlayerDlg, IDC_PANE0, 3002, OnEndOfStream0, VTS_I4)
    ON_EVENT(CQuadPlayerDlg, IDC_PANE1, 3002, OnEndOfStream1, VTS_I4)
    ON_EVENT(CQuadPlayerDlg, IDC_PANE2, 3002, OnEndOfStream2, VTS_I4)
    ON_EVENT(CQuadPlayerDlg, IDC_PANE3, 3002, OnEndOfStream3, VTS_I4)
END_EVENTSINK_MAP()

void CQuadPlayerDlg::ForEachPaneGuarded(const std::function<void(CMediaPlayer2& pane)>& operation)
{
    for (CMediaPlayer2* pane : {&m_pane0, &m_pane1, &m_pane2, &m_pane3}) {
        // The try sits inside the loop so that the panes after a failing one still get their turn.
        // MFC throws its exceptions as pointers, which the catcher has to delete; exceptions of
        // other types leave the loop.
        try {
            operation(*pane);
        } catch (CException* e) {
            e->Delete();
        }
    }
}

void CQuadPlayerDlg::OnPlay()
{
    ForEachPaneGuarded([](CMediaPlayer2& pane) { pane.Play(); });
}

void CQuadPlayerDlg::OnPause()
{
    ForEachPaneGuarded([](CMediaPlayer2& pane) { pane.Pause(); });
}

void CQuadPlayerDlg::OnMute()
{
    ForEachPaneGuarded([](CMediaPlayer2& pane) { pane.SetMute(TRUE); });
}

void CQuadPlayerDlg::OnSoundOn()
{
    ForEachPaneGuarded([](CMediaPlayer2& pane) { pane.SetMute(FALSE); });
}

void CQuadPlayerDlg::OnStop()
{
    // Every pane is stopped before any is rewound.
    m_pane0.Stop();
    m_pane1.Stop();
    m_pane2.Stop();
    m_pane3.Stop();

    m_pane0.SetPosition(0.0);
    m_pane1.SetPosition(0.0);
    m_pane2.SetPosition(0.0);
    m_pane3.SetPosition(0.0);
}

void CQuadPlayerDlg::ReplayIfContinuous(CMediaPlayer2& pane)
{
    // The box is read at each end of stream, so ticking it during playback counts from the next
    // end on.
    if (IsDlgButtonChecked(IDC_CONTINUOUS))
        pane.Play();
}

void CQuadPlayerDlg::OnEndOfStream0(long) { ReplayIfContinuous(m_pane0); }

void CQuadPlayerDlg::OnEndOfStream1(long) { ReplayIfContinuous(m_pane1); }

void CQuadPlayerDlg::OnEndOfStream2(long) { ReplayIfContinuous(m_pane2); }

void CQuadPlayerDlg::OnEndOfStream3(long) { ReplayIfContinuous(m_pane3); }

void CQuadPlayerDlg::OnTopmost()
{
    const CWnd* insertAfter = IsDlgButtonChecked(IDC_TOPMOST) ? &wndTopMost : &wndNoTopMost;
    // The two flags make the zero position and size ignored. SWP_NOZORDER must stay out, as it
    // would cancel the change of order wanted here.
    SetWindowPos(insertAfter, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}
