// The main window: the control panel and the four media panes in a two-by-two grid.
#pragma once

#include "mediapane/mediaplayer2.h"
#include "menukit/newmenu.h"

class CQuadPlayerDlg : public CNewDialog {
public:
    explicit CQuadPlayerDlg(CWnd* pParent = nullptr);
    ~CQuadPlayerDlg() override;

    // Arranges the panes two by two at the sizes they have taken, and sizes the window
    // around them.
    void LayoutPanes();

protected:
    CMediaPlayer2 m_pane0;
    CMediaPlayer2 m_pane1;
    CMediaPlayer2 m_pane2;
    CMediaPlayer2 m_pane3;
    HICON m_hIcon;

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
    afx_msg void OnPaint();
    afx_msg HCURSOR OnQueryDragIcon();
    afx_msg void OnPlay();
    afx_msg void OnStop();
    afx_msg void OnPause();
    afx_msg void OnDropFiles(HDROP hDropInfo);
    afx_msg void OnMute();
    afx_msg void OnSoundOn();
    afx_msg void OnTopmost();
    afx_msg void OnEndOfStream0(long result);
    afx_msg void OnEndOfStream1(long result);
    afx_msg void OnEndOfStream2(long result);
    afx_msg void OnEndOfStream3(long result);

    DECLARE_MESSAGE_MAP()
    DECLARE_EVENTSINK_MAP()

private:
    // Runs the operation on panes 0 to 3; a pane that fails it is passed over.
    void ForEachPaneGuarded(void (*operation)(CMediaPlayer2& pane));
    void ReplayIfContinuous(CMediaPlayer2& pane);
};
