// Stands in for the framework's dialog class: a window built from a template, run
// modally with DoModal until EndDialog, initialised by OnInitDialog (which runs the
// data exchange), with OK and Cancel as overridable commands.
#pragma once

#include "framework/cwnd.h"

class CDialog : public CWnd {
public:
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);

    virtual INT_PTR DoModal();
    void EndDialog(int nResult);
    virtual BOOL OnInitDialog();
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnCmdMsg(UINT nID, int nCode) override;

protected:
    virtual void OnOK();
    virtual void OnCancel();

    UINT m_nIDTemplate;
    CWnd* m_pParentWnd;

    DECLARE_MESSAGE_MAP()

private:
    LRESULT HandleInitDialog(WPARAM, LPARAM);
    void CallOnOK() { OnOK(); }
    void CallOnCancel() { OnCancel(); }
};
