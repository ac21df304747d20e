// A static control that shows an address as a link: link, hover and visited colours,
// an underline by mode, a pointing-hand cursor, a tooltip with the address, and a
// click that opens the address with the desktop's default handler.
#pragma once

#include "framework/afxcmn.h"
#include "framework/afxwin.h"
#include "win32/winreg.h"

class CLinkLabel : public CStatic {
public:
    enum UnderlineMode { UnderlineOnHover = -1, UnderlineNever = 0, UnderlineAlways = 1 };

    CLinkLabel() = default;
    ~CLinkLabel() override;
    DECLARE_MESSAGE_MAP()

public:
    void PreSubclassWindow() override;
    BOOL DestroyWindow() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // Switches the fonts to the mode; the same mode again changes nothing.
    void ApplyUnderlineMode(int mode);
    void MarkVisited(BOOL visited);

protected:
    // Sizes the control to its text in the underlined font, keeping the edge or centre
    // that its alignment styles name.
    void FitToText();
    void LoadHandCursor();

    afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnLabelClicked();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);

    // The launcher: opens the address with the default handler, or else with the
    // command of the web page handler; returns the shell's code (above 32: success).
    static HINSTANCE OpenLink(LPCTSTR url, int showCmd);
    // The default value of the key into out (at least MAX_PATH bytes); on failure the
    // error, and out untouched. The path and out may be the same buffer.
    static LONG ReadKeyDefault(HKEY root, LPCTSTR path, LPTSTR out);
    static void ShowOpenFailure(int code);

    COLORREF m_linkColor = RGB(0, 0, 238);
    COLORREF m_visitedColor = RGB(85, 26, 139);
    COLORREF m_hoverColor = RGB(255, 0, 0);
    BOOL m_pointerInside = FALSE;
    BOOL m_visited = FALSE;
    int m_underlineMode = UnderlineOnHover;
    BOOL m_fitToText = TRUE;
    CString m_url;
    CFont m_underlinedFont;
    CFont m_plainFont;
    HCURSOR m_handCursor = nullptr;
    CToolTipCtrl m_tooltip;
    UINT m_hoverTimerId = 100;
};
