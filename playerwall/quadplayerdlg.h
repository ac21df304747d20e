// The main window: the control panel and the four media panes in a two-by-two grid.
#pragma once

#include "mediapane/mediaplayer2.h"
#include "menukit/newmenu.h"

#include <functional>
#include <string>
#include <vector>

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
    HACCEL m_hAccel;
    int m_wheelTurned; // of a notch, turned and not yet taken

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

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
    afx_msg void OnSeek(UINT nID);
    afx_msg void OnStep(UINT nID);
    afx_msg void OnSpeed(UINT nID);
    afx_msg void OnHear(UINT nID);
    afx_msg void OnShiftPane(UINT nID);
    afx_msg void OnClearOffsets();
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);

    DECLARE_MESSAGE_MAP()
    DECLARE_EVENTSINK_MAP()

private:
    // Runs the operation on panes 0 to 3; a pane that fails it is passed over.
    void ForEachPaneGuarded(const std::function<void(CMediaPlayer2& pane)>& operation);
    void ReplayIfContinuous(CMediaPlayer2& pane);
    // The file into the pane, the grid laid out again, and played with auto play.
    void LoadDroppedFile(CMediaPlayer2& pane, const std::string& path);
    // As LoadDroppedFile; a failure is shown and goes no further.
    void LoadDroppedFileGuarded(CMediaPlayer2& pane, const std::string& path);
    // One file each into the empty panes other than the one dropped on, in order; the
    // files left over are named in one box.
    void LoadIntoEmptyPanes(const CMediaPlayer2* dropped, const std::vector<std::string>& paths);
    // The pane strictly inside whose rectangle the point (client coordinates) lies.
    CMediaPlayer2* PaneAt(CPoint point);
    CMediaPlayer2* PaneUnderCursor();
    BOOL AnyPanePlaying();
};
