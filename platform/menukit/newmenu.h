// Stands in for the menu-drawing kit: its drawing styles, of which one is current, and
// its dialog base CNewDialog, which hands the dialog's window menu to the kit. The kit
// sets itself up at static initialisation (six styles, style 2 current, its popup hook)
// and takes the hook away at static destruction.
#pragma once

#include "framework/afxwin.h"

class CNewMenu {
public:
    // The drawing styles, by number.
    enum : UINT {
        STYLE_CLASSIC = 0,
        STYLE_CLASSIC_FLAT = 1,
        STYLE_OFFICE = 2,
        STYLE_OFFICE_FLAT = 3,
        STYLE_GRADIENT = 4,
        STYLE_ICY = 5,
    };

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
    static int StyleCount();
    static const DrawStyle* Style(UINT style);
    // Window menus the kit draws.
    static void AttachSystemMenu(HWND hwnd);
};

class CNewDialog : public CDialog {
public:
    explicit CNewDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    ~CNewDialog() override;

    BOOL OnInitDialog() override;

protected:
    LRESULT OnMenuMessage(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()
};
