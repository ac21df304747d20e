// The menu kit: a drawing style is the look of the window menu's popup, which the layer
// asks the kit for as each popup opens.
#include "menukit/newmenu.h"

#include "core/system_menu.h"

#include <optional>
#include <vector>

namespace {

struct KitState {
    std::vector<CNewMenu::DrawStyle> styles;
    UINT current = 0;
};

KitState& Kit()
{
    static KitState kit;
    return kit;
}

// The current style, as the window menu's popup is drawn in it.
std::optional<win32layer::PopupMenuLook> CurrentLook()
{
    const CNewMenu::DrawStyle* style = CNewMenu::Style(CNewMenu::GetMenuDrawMode());
    if (!style)
        return std::nullopt;
    return win32layer::PopupMenuLook{style->background, style->highlight, style->text, style->border != FALSE};
}

// The kit's static set-up and tear-down, around the program's whole run.
struct KitSetup {
    KitSetup()
    {
        // In the order of the style numbers: 0 to 5.
        Kit().styles = {
            {RGB(240, 240, 240), RGB(0, 120, 215), RGB(0, 0, 0), TRUE},      // classic
            {RGB(240, 240, 240), RGB(0, 120, 215), RGB(0, 0, 0), FALSE},     // classic flat
            {RGB(252, 252, 249), RGB(182, 189, 210), RGB(0, 0, 0), TRUE},    // office
            {RGB(252, 252, 249), RGB(182, 189, 210), RGB(0, 0, 0), FALSE},   // office flat
            {RGB(235, 238, 245), RGB(255, 222, 140), RGB(0, 0, 0), TRUE},    // gradient
            {RGB(236, 246, 252), RGB(160, 210, 240), RGB(20, 40, 70), TRUE}, // icy
        };
        Kit().current = 2; // office
        win32layer::SetPopupMenuLookSource(CurrentLook);
    }
    ~KitSetup() { win32layer::SetPopupMenuLookSource(nullptr); }
};

const KitSetup kitSetup;

} // namespace

UINT CNewMenu::SetMenuDrawMode(UINT style)
{
    if (style >= Kit().styles.size())
        return static_cast<UINT>(-1);
    UINT previous = Kit().current;
    Kit().current = style;
    return previous;
}

UINT CNewMenu::GetMenuDrawMode() { return Kit().current; }

const CNewMenu::DrawStyle* CNewMenu::Style(UINT style)
{
    return style < Kit().styles.size() ? &Kit().styles[style] : nullptr;
}

CNewDialog::CNewDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : CDialog(nIDTemplate, pParentWnd)
{
}

CNewDialog::~CNewDialog() = default;

// The kit's part in the window menu's messages is its drawing, done as the popup opens;
// each message also gets the default processing.
LRESULT CNewDialog::OnMenuMessage(WPARAM, LPARAM) { return Default(); }

BEGIN_MESSAGE_MAP(CNewDialog, CDialog)
    ON_MESSAGE(WM_INITMENUPOPUP, OnMenuMessage)
    ON_MESSAGE(WM_ENTERMENULOOP, OnMenuMessage)
    ON_MESSAGE(WM_EXITMENULOOP, OnMenuMessage)
END_MESSAGE_MAP()
