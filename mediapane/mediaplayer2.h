// The wrapper of one media pane: the hosted Windows Media Player control, driven by
// one dispatch call per operation. Each throws a CException-derived exception (by
// pointer) when the control fails the call.
#pragma once

#include "framework/afxwin.h"

class CMediaPlayer2 : public CWnd {
    DECLARE_DYNCREATE(CMediaPlayer2)

public:
    ~CMediaPlayer2() override;
    virtual BOOL Create(LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    void Play();
    void Pause();
    void Stop();
    CString GetFileName();
    void SetFileName(LPCTSTR lpszNewValue);
    void SetPosition(double newValue);
    void SetMute(BOOL bNewValue);
    void SetAutoSize(BOOL bNewValue);
    void SetProperty1017(BOOL bNewValue);
    void SetProperty1108(BOOL bNewValue);
    void SetProperty1021(BOOL bNewValue);
    void SetProperty1018(BOOL bNewValue);

    // Moving through the clip with the other panes of the window.
    BOOL GetPlaying();
    double GetRate();
    void SetRate(double newValue);
    long GetVolume();
    void SetVolume(long nNewValue);
    void SeekBy(double seconds);
    void StepFrames(long frames);
    double GetOffset();
    void SetOffset(double newValue);
    void ShiftFrames(long frames);
};
