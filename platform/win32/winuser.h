// Stands in for the user32 subset that the program and the framework use: windows and
// their messages, dialogs, the window menu, timers, the pointer, icons and message boxes.
// Plain C++ declarations; the message core (core/) keeps the windows and their messages,
// the icons, cursors and message boxes, and asks the Qt host (qthost/) for what only the
// window system can do.
#pragma once

#include "win32/wintypes.h"

// Messages, with their numbers on the original platform: one list, which makes the
// names below and the names that traces give (core/message_names.cpp).
#define WIN32_MESSAGES(X)                                                                                              \
    X(WM_CREATE, 0x0001)                                                                                               \
    X(WM_DESTROY, 0x0002)                                                                                              \
    X(WM_SETTEXT, 0x000C)                                                                                              \
    X(WM_GETTEXT, 0x000D)                                                                                              \
    X(WM_GETTEXTLENGTH, 0x000E)                                                                                        \
    X(WM_PAINT, 0x000F)                                                                                                \
    X(WM_CLOSE, 0x0010)                                                                                                \
    X(WM_ERASEBKGND, 0x0014)                                                                                           \
    X(WM_SETCURSOR, 0x0020)                                                                                            \
    X(WM_ICONERASEBKGND, 0x0027)                                                                                       \
    X(WM_SETFONT, 0x0030)                                                                                              \
    X(WM_GETFONT, 0x0031)                                                                                              \
    X(WM_QUERYDRAGICON, 0x0037)                                                                                        \
    X(WM_HELP, 0x0053)                                                                                                 \
    X(WM_CONTEXTMENU, 0x007B)                                                                                          \
    X(WM_STYLECHANGED, 0x007D)                                                                                         \
    X(WM_SETICON, 0x0080)                                                                                              \
    X(WM_NCDESTROY, 0x0082)                                                                                            \
    X(WM_KEYDOWN, 0x0100)                                                                                              \
    X(WM_KEYUP, 0x0101)                                                                                                \
    X(WM_CHAR, 0x0102)                                                                                                 \
    X(WM_SYSKEYDOWN, 0x0104)                                                                                           \
    X(WM_SYSKEYUP, 0x0105)                                                                                             \
    X(WM_INITDIALOG, 0x0110)                                                                                           \
    X(WM_COMMAND, 0x0111)                                                                                              \
    X(WM_SYSCOMMAND, 0x0112)                                                                                           \
    X(WM_TIMER, 0x0113)                                                                                                \
    X(WM_INITMENUPOPUP, 0x0117)                                                                                        \
    X(WM_CTLCOLORSTATIC, 0x0138)                                                                                       \
    X(WM_MOUSEMOVE, 0x0200)                                                                                            \
    X(WM_LBUTTONDOWN, 0x0201)                                                                                          \
    X(WM_LBUTTONUP, 0x0202)                                                                                            \
    X(WM_RBUTTONDOWN, 0x0204)                                                                                          \
    X(WM_RBUTTONUP, 0x0205)                                                                                            \
    X(WM_MOUSEWHEEL, 0x020A)                                                                                           \
    X(WM_ENTERMENULOOP, 0x0211)                                                                                        \
    X(WM_EXITMENULOOP, 0x0212)                                                                                         \
    X(WM_DROPFILES, 0x0233)                                                                                            \
    X(BM_GETCHECK, 0x00F0)                                                                                             \
    X(BM_SETCHECK, 0x00F1)

enum : UINT {
#define WIN32_MESSAGE_ID(name, value) name = value,
    WIN32_MESSAGES(WIN32_MESSAGE_ID)
#undef WIN32_MESSAGE_ID
    // Where the messages of a window class's own begin.
    WM_USER = 0x0400,
};

// Notification codes carried in WM_COMMAND's high word.
enum : WORD { BN_CLICKED = 0, STN_CLICKED = 0 };

// Window styles.
enum : DWORD {
    WS_POPUP = 0x80000000,
    WS_CHILD = 0x40000000,
    WS_VISIBLE = 0x10000000,
    WS_DISABLED = 0x08000000,
    WS_CAPTION = 0x00C00000,
    WS_SYSMENU = 0x00080000,
    WS_THICKFRAME = 0x00040000,
    WS_GROUP = 0x00020000,
    WS_TABSTOP = 0x00010000,
    WS_MINIMIZEBOX = 0x00020000,
    WS_MAXIMIZEBOX = 0x00010000,
    DS_SETFONT = 0x00000040,
    DS_MODALFRAME = 0x00000080,
};

enum : DWORD {
    WS_EX_TOPMOST = 0x00000008,
    WS_EX_ACCEPTFILES = 0x00000010,
    WS_EX_STATICEDGE = 0x00020000,
    WS_EX_APPWINDOW = 0x00040000,
};

enum : DWORD {
    BS_PUSHBUTTON = 0x0,
    BS_DEFPUSHBUTTON = 0x1,
    BS_CHECKBOX = 0x2,
    BS_AUTOCHECKBOX = 0x3,
    BS_GROUPBOX = 0x7,
    BS_TYPEMASK = 0xF,
};

enum : DWORD {
    SS_LEFT = 0x0,
    SS_CENTER = 0x1,
    SS_RIGHT = 0x2,
    SS_ICON = 0x3,
    SS_TYPEMASK = 0x1F,
    SS_NOPREFIX = 0x80,
    SS_NOTIFY = 0x100,
    SS_CENTERIMAGE = 0x200,
};

enum : UINT {
    SWP_NOSIZE = 0x0001,
    SWP_NOMOVE = 0x0002,
    SWP_NOZORDER = 0x0004,
    SWP_SHOWWINDOW = 0x0040,
};

inline const HWND HWND_TOPMOST = reinterpret_cast<HWND>(static_cast<LONG_PTR>(-1));
inline const HWND HWND_NOTOPMOST = reinterpret_cast<HWND>(static_cast<LONG_PTR>(-2));

enum : UINT {
    SC_SIZE = 0xF000,
    SC_MOVE = 0xF010,
    SC_MINIMIZE = 0xF020,
    SC_MAXIMIZE = 0xF030,
    SC_CLOSE = 0xF060,
    SC_KEYMENU = 0xF100,
    SC_RESTORE = 0xF120,
};

enum : int {
    SM_CXSCREEN = 0,
    SM_CYSCREEN = 1,
    SM_CXICON = 11,
    SM_CYICON = 12,
    SM_CXSMICON = 49,
    SM_CYSMICON = 50,
};

enum : int { COLOR_WINDOW = 5, COLOR_WINDOWTEXT = 8, COLOR_BTNFACE = 15, COLOR_BTNTEXT = 18 };

// The control type a WM_CTLCOLOR request names.
enum : UINT { CTLCOLOR_STATIC = 6 };

enum : WPARAM { ICON_SMALL = 0, ICON_BIG = 1 };
enum : UINT { IMAGE_ICON = 1 };
enum : UINT { LR_DEFAULTSIZE = 0x40, LR_SHARED = 0x8000 };

enum : int { IDOK = 1, IDCANCEL = 2 };

enum : UINT { MF_STRING = 0x0, MF_BYCOMMAND = 0x0, MF_GRAYED = 0x1, MF_DISABLED = 0x2, MF_SEPARATOR = 0x800 };

enum : int { SW_HIDE = 0, SW_SHOW = 5, SW_MINIMIZE = 6, SW_RESTORE = 9 };

enum : int { GWL_STYLE = -16, GWL_EXSTYLE = -20, GWL_ID = -12 };

enum : UINT {
    MB_OK = 0x0,
    MB_ICONHAND = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONEXCLAMATION = 0x30,
    MB_ICONASTERISK = 0x40,
    MB_ICONMASK = 0xF0,
};

enum : WPARAM { BST_UNCHECKED = 0, BST_CHECKED = 1 };

// Virtual keys. The digits and letters are their own characters ('0' to '9').
enum : WPARAM {
    VK_LBUTTON = 0x01,
    VK_RBUTTON = 0x02,
    VK_BACK = 0x08,
    VK_RETURN = 0x0D,
    VK_SHIFT = 0x10,
    VK_CONTROL = 0x11,
    VK_MENU = 0x12,
    VK_ESCAPE = 0x1B,
    VK_SPACE = 0x20,
    VK_LEFT = 0x25,
    VK_UP = 0x26,
    VK_RIGHT = 0x27,
    VK_DOWN = 0x28,
    VK_F1 = 0x70,
    VK_F4 = 0x73,
    VK_F10 = 0x79,
    VK_OEM_COMMA = 0xBC,
    VK_OEM_PERIOD = 0xBE,
    VK_OEM_4 = 0xDB, // [ and { on a US keyboard
    VK_OEM_6 = 0xDD, // ] and }
};

// The wheel's turn in WM_MOUSEWHEEL's high word: this much a notch.
constexpr short WHEEL_DELTA = 120;
constexpr short GET_WHEEL_DELTA_WPARAM(WPARAM wParam) { return static_cast<short>(HIWORD(wParam)); }
constexpr WORD GET_KEYSTATE_WPARAM(WPARAM wParam) { return LOWORD(wParam); }

enum : WPARAM { MK_LBUTTON = 0x1, MK_RBUTTON = 0x2, MK_SHIFT = 0x4, MK_CONTROL = 0x8 };
enum : UINT { HTCLIENT = 1 };

// The key data of WM_KEYDOWN and its kin: the repeat count in lParam's low word, these
// flags in its high word (KF_REPEAT: the key was down already; KF_UP: it is released).
enum : WORD { KF_ALTDOWN = 0x2000, KF_REPEAT = 0x4000, KF_UP = 0x8000 };

// Messages and window procedures.
LRESULT SendMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT DefWindowProcA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProcA(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Replaces the window's procedure and returns the one it had (GWLP_WNDPROC).
WNDPROC SubclassWindowProc(HWND hwnd, WNDPROC proc);
DWORD GetMessagePos();
// The key's state as of the input message being handled (or the last one handled): the
// high bit is set while it is down. Keys and buttons, as VK_ codes.
SHORT GetKeyState(int virtualKey);

// Windows.
BOOL IsWindow(HWND hwnd);
HWND GetParent(HWND hwnd);
HWND GetDlgItem(HWND dialog, int id);
int GetDlgCtrlID(HWND hwnd);
BOOL DestroyWindow(HWND hwnd);
BOOL ShowWindow(HWND hwnd, int cmdShow);
BOOL IsWindowVisible(HWND hwnd);
BOOL IsIconic(HWND hwnd);
BOOL EnableWindow(HWND hwnd, BOOL enable);
BOOL IsWindowEnabled(HWND hwnd);
HWND SetFocus(HWND hwnd);
HWND GetFocus();
LONG GetWindowLongA(HWND hwnd, int index);
LONG SetWindowLongA(HWND hwnd, int index, LONG value);
int GetWindowTextA(HWND hwnd, LPSTR buffer, int size);
int GetWindowTextLengthA(HWND hwnd);
BOOL SetWindowTextA(HWND hwnd, LPCSTR text);

// Geometry, in pixels. For a top-level window the window rectangle and the size given
// to SetWindowPos are the outer ones, frame included.
BOOL GetWindowRect(HWND hwnd, RECT* rect);
BOOL GetClientRect(HWND hwnd, RECT* rect);
BOOL ScreenToClient(HWND hwnd, POINT* point);
BOOL ClientToScreen(HWND hwnd, POINT* point);
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);

// The pointer.
BOOL GetCursorPos(POINT* point);

// Timers.
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, void* timerProc);
BOOL KillTimer(HWND hwnd, UINT_PTR id);

// System values.
int GetSystemMetrics(int index);
COLORREF GetSysColor(int index);

// Dialogs.
UINT IsDlgButtonChecked(HWND dialog, int id);
BOOL EndDialog(HWND dialog, INT_PTR result);
BOOL IsDialogMessageA(HWND dialog, MSG* msg);
BOOL MapDialogRect(HWND dialog, RECT* rect);

// The window menu.
HMENU GetSystemMenu(HWND hwnd, BOOL revert);
BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR id, LPCSTR text);
int GetMenuStringA(HMENU menu, UINT position, LPSTR buffer, int size, UINT flags);

// Keyboard accelerators: a table of keys and the commands they give, from the program's
// resources. A key is a virtual key (FVIRTKEY), with exactly the modifiers given, or a
// character (WM_CHAR); its command comes as WM_COMMAND with 1 in the high word.
enum : BYTE { FVIRTKEY = 0x01, FSHIFT = 0x04, FCONTROL = 0x08, FALT = 0x10 };
struct ACCEL {
    BYTE fVirt;
    WORD key;
    WORD cmd;
};
HACCEL LoadAcceleratorsA(HINSTANCE instance, LPCSTR name);
// Sends the command of the key the message brings, if the table has it; true if it did.
int TranslateAcceleratorA(HWND hwnd, HACCEL table, MSG* msg);

// Icons from the program's resources.
HICON LoadImageA(HINSTANCE instance, LPCSTR name, UINT type, int cx, int cy, UINT flags);
BOOL DestroyIcon(HICON icon);
BOOL DrawIcon(HDC dc, int x, int y, HICON icon);

// Message boxes.
int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

// Rectangles.
// Left and top edges are inside, right and bottom edges outside.
inline BOOL PtInRect(const RECT* rect, POINT point)
{
    return rect && point.x >= rect->left && point.x < rect->right && point.y >= rect->top && point.y < rect->bottom;
}

// Device contexts outside painting (what is drawn on them is not shown).
HDC GetDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC dc);

// Cursors. A cursor comes from a module (a built-in one, see core/builtin_modules.cpp); set
// while the window under the pointer handles WM_SETCURSOR, it becomes that window's.
HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name);
HICON CopyIcon(HICON icon);
BOOL DestroyCursor(HCURSOR cursor);
// A null cursor keeps the current shape.
HCURSOR SetCursor(HCURSOR cursor);

// Sounds.
BOOL MessageBeep(UINT type);
