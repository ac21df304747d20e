// The dialog templates, as the resource compiler would have them: the main window's
// control panel and four panes, and the About box. Coordinates in dialog units.
#include "res/resources.h"

#include "res/build_settings.h"
#include "res/resource.h"
#include "win32/winuser.h"

namespace {

// Includes WS_VISIBLE, so a control that must start hidden spells out WS_CHILD by itself, as OK
// and Cancel in the main template do.
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
// An auto check box flips its own mark on a click, so code elsewhere only has to read it, as
// OnTopmost does with IsDlgButtonChecked.
constexpr DWORD kCheckBox = kChild | WS_TABSTOP | BS_AUTOCHECKBOX;
constexpr DWORD kButton = kChild | WS_TABSTOP | BS_PUSHBUTTON;
// No WS_TABSTOP here: the Tab key passes over the panes and stays among the buttons and boxes.
constexpr DWORD kPane = kChild;
constexpr const char* kFace = "ＭＳ Ｐゴシック";

} // namespace

// Laid out as a resource script lays a template out, a control a line.
// clang-format off
DialogTemplate MainDialogTemplate()
{
    // An item reads style, extended style, x, y, width, height, id, class, text. The panes form a
    // two by two grid: the left one ends at 102 + 128 = 230, 13 units before the next at 243, and
    // the upper one at 15 + 113 = 128, 16 units before the lower at 144. Their ids tie them to the
    // event sink map and to the saved states from MainDialogInit, so a changed id must change
    // there too.
    return {
        .extended = true,
        .style = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | DS_MODALFRAME | DS_SETFONT,
        .exStyle = WS_EX_APPWINDOW | WS_EX_ACCEPTFILES,
        .x = 0, .y = 0, .cx = 387, .cy = 331,
        .caption = "Vierro",
        .pointSize = 9, .weight = 0, .italic = 0, .charset = 1,
        .typeface = kFace,
        .items = {
            {kChild | BS_GROUPBOX, 0, 7, 7, 85, 168, IDC_STATIC, "BUTTON", "コントロール"},
            {kCheckBox, 0, 14, 23, 43, 10, IDC_CONTINUOUS, "BUTTON", "連続再生"},
            {kCheckBox, 0, 14, 36, 43, 10, IDC_AUTOPLAY, "BUTTON", "自動再生"},
            {kCheckBox, 0, 14, 49, 57, 10, IDC_TOPMOST, "BUTTON", "常に手前表示"},
            {kButton, WS_EX_STATICEDGE, 14, 79, 71, 18, IDC_PLAY, "BUTTON", "再生"},
            {kButton, WS_EX_STATICEDGE, 14, 97, 35, 18, IDC_STOP, "BUTTON", "停止"},
            {kButton, WS_EX_STATICEDGE, 50, 97, 35, 18, IDC_PAUSE, "BUTTON", "一時停止"},
            {kButton, WS_EX_STATICEDGE, 14, 129, 71, 18, IDC_SOUND_ON, "BUTTON", "音声ON"},
            {kButton, WS_EX_STATICEDGE, 14, 149, 71, 18, IDC_MUTE, "BUTTON", "消音"},
            {kPane, 0, 102, 15, 128, 113, IDC_PANE0, CLSID_MEDIAPLAYER, ""},
            {kPane, 0, 243, 15, 128, 113, IDC_PANE1, CLSID_MEDIAPLAYER, ""},
            {kPane, 0, 102, 144, 128, 113, IDC_PANE2, CLSID_MEDIAPLAYER, ""},
            {kPane, 0, 243, 144, 128, 113, IDC_PANE3, CLSID_MEDIAPLAYER, ""},
            {WS_CHILD | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 330, 294, 50, 14, IDOK, "BUTTON", "OK"},
            {WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON, 0, 330, 310, 50, 14, IDCANCEL, "BUTTON", "ｷｬﾝｾﾙ"},
        },
    };
}

DialogTemplate AboutDialogTemplate()
{
    // The order of the items counts, because the picture test takes the icon and the two texts by
    // position, and it expects five children. Those three share IDC_STATIC, so GetDlgItem cannot
    // tell them apart; the link has its own id for that reason. "#128" names the icon by number
    // and has to stay equal to IDR_MAINICON. The caption is also what OpenAboutBox compares when
    // it looks for the box.
    return {
        .extended = false,
        .style = DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU,
        .exStyle = 0,
        .x = 0, .y = 0, .cx = 235, .cy = 55,
        .caption = "Vierroのﾊﾞｰｼﾞｮﾝ情報",
        .pointSize = 9, .weight = 0, .italic = 0, .charset = 1,
        .typeface = kFace,
        .items = {
            {kChild | SS_ICON, 0, 11, 17, 20, 20, IDC_STATIC, "STATIC", "#128"},
            {kChild | SS_NOPREFIX | WS_GROUP, 0, 40, 10, 119, 8, IDC_STATIC, "STATIC", "Vierro Version 1.0 beta1"},
            {kChild | SS_LEFT | WS_GROUP, 0, 40, 25, 119, 8, IDC_STATIC, "STATIC", VIERRO_MAKER_NOTICE},
            {kChild | BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 0, 178, 7, 50, 14, IDOK, "BUTTON", "OK"},
            {kChild | SS_LEFT | WS_GROUP, 0, 40, 40, 119, 8, IDC_HOMEPAGE_LINK, "STATIC", VIERRO_HOMEPAGE},
        },
    };
}
// clang-format on
