// Stands in for the framework's common-control classes: the tooltip control, a window
// owned by another that shows its tools' texts as the relayed mouse moves rest on them.
#pragma once

#include "framework/afxwin.h"
#include "win32/commctrl.h"

class CToolTipCtrl : public CWnd {
public:
    CToolTipCtrl() = default;
    // The tooltip window goes with its object.
    ~CToolTipCtrl() override;

    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = 0);
    // A tool: the rectangle (in the window's client coordinates) of the window, with id.
    BOOL AddTool(CWnd* pWnd, LPCTSTR lpszText, const RECT* lpRectTool, UINT_PTR nIDTool);
    // Hands the tooltip a message that the tool windows got, so it sees the pointer.
    void RelayEvent(MSG* pMsg);
};
