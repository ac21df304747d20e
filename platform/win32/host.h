// The layer's own objects behind the Win32 handles, for platform code only: the window
// object that owns one QWidget, the GDI objects, and the pieces that bring Qt in. Each
// object is found from its handle through the handle table. App code never includes
// this file.
#pragma once

#include "win32/handle_table.h"
#include "win32/windows.h"

#include <QFont>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QEvent;
class QMenu;
class QEventLoop;
class MessageTranslator;

namespace win32host {

struct Font {
    using Handle = HFONT;
    static constexpr HandleKind kKind = HandleKind::Font;
    QFont font;
    // Only fonts the program made with CreateFontIndirectA are its to delete.
    bool deletable = false;
};

// A window: one QWidget, the procedure that handles its messages and the state that
// the Win32 calls read and write.
struct Window {
    using Handle = HWND;
    static constexpr HandleKind kKind = HandleKind::Window;
    QPointer<QWidget> widget;
    // The widget's address as the widget map knows it: still there to find the entry
    // by when Qt has deleted the widget (an owned dialog goes with its owner's widget).
    const QWidget* widgetKey = nullptr;
    bool ownsWidget = true;
    std::string className;
    WNDPROC proc = nullptr; // what messages go to: the class procedure or a subclass
    void* frameworkWindow = nullptr;
    int id = 0;
    std::string text;
    DWORD style = 0;
    DWORD exStyle = 0;
    HWND parent = nullptr; // the parent of a child, the owner of a top-level window
    HFONT font = nullptr;
    HFONT ownedFont = nullptr; // a dialog's font, made from its template
    HICON icons[2] = {};
    HMENU systemMenu = nullptr;
    std::map<UINT_PTR, int> timers; // timer id -> Qt timer id
    std::unique_ptr<MessageTranslator> translator;
    // A top-level window remembers the outer size it was given, so that the client area
    // can follow when the window manager reports its frame later.
    QSize outerSize;
    // Dialogs.
    int baseUnitX = 0;
    int baseUnitY = 0;
    QEventLoop* modalLoop = nullptr;
    bool endDialogCalled = false;
    INT_PTR modalResult = 0;
    std::function<void()> onDestroy; // the container's clean-up of a hosted control
};

struct Icon {
    using Handle = HICON;
    static constexpr HandleKind kKind = HandleKind::Icon;
    QImage image;
    bool isCursor = false;
    Qt::CursorShape shape = Qt::ArrowCursor;
    // Shared icons (a module's cursors, LR_SHARED loads) live as long as the program.
    bool shared = false;
};

// A device context: a QPainter on the window being painted, or on a scratch image when
// painting is asked for outside a paint event (it then shows nothing, as on the
// original platform outside the update region).
struct DeviceContext {
    using Handle = HDC;
    static constexpr HandleKind kKind = HandleKind::DeviceContext;
    HWND hwnd = nullptr;
    QImage scratch;
    std::unique_ptr<QPainter> painter; // after the image, so that it ends first
    COLORREF textColor = 0;
    int bkMode = 2; // OPAQUE
    HFONT font = nullptr;
};

struct Brush {
    using Handle = HBRUSH;
    static constexpr HandleKind kKind = HandleKind::Brush;
    QColor color;
    bool null = false;
};

struct MenuItem {
    UINT flags;
    UINT_PTR id;
    std::string text;
};

struct Menu {
    using Handle = HMENU;
    static constexpr HandleKind kKind = HandleKind::Menu;
    std::vector<MenuItem> items;
};

// The window behind a handle; nullptr for a null, stale or foreign handle.
inline Window* WindowOf(HWND hwnd) { return Lookup<Window>(hwnd); }
// The window's widget; nullptr as well for a window whose widget Qt has deleted.
inline QWidget* WidgetOf(HWND hwnd)
{
    Window* window = WindowOf(hwnd);
    return window ? window->widget.data() : nullptr;
}
inline bool IsLive(HWND hwnd) { return WindowOf(hwnd) != nullptr; }

bool PreTranslate(MSG* msg);
// Posts a message behind everything posted before it (see posted_messages.cpp); its pt
// is the pointer's position when it was posted.
void Post(const MSG& message);

// Creates the window object for a widget and installs the message translator on it.
HWND CreateHostWindow(QWidget* widget, const std::string& className, WNDPROC classProc, HWND parent, int id,
                      DWORD style, DWORD exStyle, bool ownsWidget = true);
HWND FromWidget(const QWidget* widget);
// The next window created is handed to the hook before it gets any message, so that
// the framework can attach its object to it (a dialog gets WM_INITDIALOG that way).
void PushCreateHook(std::function<void(HWND)> hook);
void AddDestroyObserver(std::function<void(HWND)> observer);
HWND TopLevelOf(HWND hwnd);
// Sizes a top-level window's client area so that, with the window manager's frame, it
// has the outer size it was last given.
void ApplyOuterSize(HWND hwnd);

// The framework's pre-translation of queued messages (input and timers), as a message
// loop would call it; true means the message was taken and is not delivered.
void SetPreTranslateHook(std::function<bool(MSG*)> hook);
std::vector<HWND> ChildrenOf(HWND hwnd);

// Default processing of a message that came from a Qt event hands the event back to Qt.
void DeferToQt(HWND hwnd);
bool InPaintEvent(HWND hwnd);

// A message spy for tests: sees every message delivered to a window procedure.
using MessageSpy = std::function<void(HWND, UINT, WPARAM, LPARAM)>;
void SetMessageSpy(MessageSpy spy);

// What GetMessagePos reports: the pointer position when the current message was made.
void SetCurrentMessagePos(QPoint globalPos);
// What GetKeyState reports: the keys and buttons held when the current input message
// was made, as its Qt event says.
void SetCurrentKeyState(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);

// Class procedures that windows made elsewhere are given: the framework's hosted
// controls, and bare dialog windows in tests.
LRESULT DialogClassProc(HWND, UINT, WPARAM, LPARAM);
LRESULT HostedControlClassProc(HWND, UINT, WPARAM, LPARAM);

// Builds a dialog from its template: the window, then its controls in order. Controls of
// classes the layer does not know (ActiveX class ids) come from the factory; if it
// makes none, the dialog is not created.
using DialogItemFactory = std::function<HWND(HWND dialog, const DialogItemTemplate& item, const RECT& pixels)>;
HWND CreateDialogFromTemplate(const DialogTemplate& tmpl, HWND owner, const DialogItemFactory& factory,
                              LPARAM initParam);
// Runs the nested loop of a modal dialog until EndDialog; returns its result.
INT_PTR RunModalLoop(HWND dialog);

// Creates one built-in control (BUTTON, STATIC) as a child of the dialog.
HWND CreateBuiltinControl(HWND dialog, const DialogItemTemplate& item, const RECT& pixels);

// The menu kit's hand in drawing the window menu: it sees each popup before it shows.
void SetMenuPopupHook(std::function<void(QMenu*)> hook);

// Makes an icon the program owns until DestroyIcon, or until it ends.
HICON AdoptIcon(Icon icon);
QColor ColorOf(COLORREF color);
// The pixels a rectangle covers: its right and bottom edges are outside it.
inline QRect QRectOf(const RECT& rect)
{
    return QRect(QPoint(rect.left, rect.top), QPoint(rect.right - 1, rect.bottom - 1));
}

// Creates a tooltip window (the tooltips_class32 class) owned by the window.
HWND CreateToolTipWindow(HWND owner, DWORD style);

// A beep spy for tests: hears every MessageBeep, with its type.
using BeepSpy = std::function<void(UINT)>;
void SetBeepSpy(BeepSpy spy);

} // namespace win32host
