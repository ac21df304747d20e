// Stands in for the menu-drawing kit: its drawing styles, of which one is current, and
// its dialog base CNewDialog, which takes the window menu's messages. The kit
// sets itself up at static initialisation (six styles, style 2 current, its popup hook)
// and takes the hook away at static destruction.
#pragma once

#include "framework/afxwin.h"

class CNewMenu {
public:
    struct DrawStyle {
        COLORREF background;
        COLORREF highlight;
        COLORREF text;
        BOOL border;
    };

    // Makes the style current; returns the style that was current (or -1 for an
    // unknown number, which changes nothing).
    static UINT SetMenuDrawMode(UINT style);
    static UINT GetMenuDrawMode();
    // nullptr for an unknown number.
    static const DrawStyle* Style(UINT style);
};

class CNewDialog : public CDialog {
public:
    explicit CNewDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    ~CNewDialog() override;

protected:
    LRESULT OnMenuMessage(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()
};
