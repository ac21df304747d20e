// The dialog manager's Qt side: building a dialog from its template in dialog units
// with the dialog font, and the modal loop.
#include "core/dialog_units.h"
#include "qthost/host.h"

#include <QEventLoop>
#include <QFontMetrics>

#include <cstdlib>

using namespace win32host;

namespace {

// Faces of the original platform and the Debian faces that stand in for them.
const char* SubstituteFace(const std::string& face)
{
    if (face == "ＭＳ Ｐゴシック" || face == "MS PGothic")
        return "IPAPGothic";
    if (face == "ＭＳ ゴシック" || face == "MS Gothic")
        return "IPAGothic";
    // A null result makes DialogFont keep the template's own face name; the comparisons above are
    // exact, including case.
    return nullptr;
}

Qt::WindowFlags TopLevelFlags(DWORD style, bool owned)
{
    // CustomizeWindowHint turns off Qt's default title bar parts, so the frame gets only what the
    // style bits below ask for.
    Qt::WindowFlags flags = (owned ? Qt::Dialog : Qt::Window) | Qt::CustomizeWindowHint;
    if (style & WS_CAPTION)
        flags |= Qt::WindowTitleHint;
    if (style & WS_SYSMENU)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (style & WS_MINIMIZEBOX)
        flags |= Qt::WindowMinimizeButtonHint;
    if (style & WS_MAXIMIZEBOX)
        flags |= Qt::WindowMaximizeButtonHint;
    return flags;
}

QFont DialogFont(const DialogTemplate& tmpl)
{
    const char* substitute = SubstituteFace(tmpl.typeface);
    QFont font(QString::fromUtf8(substitute ? substitute : tmpl.typeface.c_str()));
    // Points at the original platform's 96 pixels per inch, in pixels, so the layout
    // does not depend on the screen's reported resolution.
    font.setPixelSize(MulDiv(tmpl.pointSize, 96, 72));
    // 700 is FW_BOLD; a lighter weight such as 600 stays at the normal weight.
    if (tmpl.weight >= 700)
        font.setBold(true);
    font.setItalic(tmpl.italic != 0);
    return font;
}

} // namespace

namespace win32host {

HWND CreateDialogFromTemplate(const DialogTemplate& tmpl, HWND owner, const DialogItemFactory& factory,
                              LPARAM initParam)
{
    bool child = tmpl.style & WS_CHILD;
    QWidget* ownerWidget = WidgetOf(owner);
    auto* widget = new QWidget(child ? ownerWidget : nullptr);
    if (!child) {
        widget->setWindowFlags(TopLevelFlags(tmpl.style, ownerWidget != nullptr));
        if (ownerWidget) {
            // Kept above its owner by the window manager, and input to other windows
            // is refused while it runs.
            widget->setParent(ownerWidget, widget->windowFlags());
            widget->setWindowModality(Qt::ApplicationModal);
        }
    }
    // WS_VISIBLE is held back so that the dialog stays hidden until its controls exist and
    // WM_INITDIALOG has run.
    HWND dialog = CreateHostWindow(widget, "#32770", DialogClassProc, owner, 0, tmpl.style & ~WS_VISIBLE, tmpl.exStyle);
    widget->setMouseTracking(true);
    widget->setAcceptDrops(tmpl.exStyle & WS_EX_ACCEPTFILES);
    if (tmpl.exStyle & WS_EX_TOPMOST)
        widget->setWindowFlag(Qt::WindowStaysOnTopHint, true);

    QFont font = DialogFont(tmpl);
    QFontMetrics metrics(font);
    DialogState& state = WindowOf(dialog)->dialog;
    // The average letter width, rounded to nearest: an advance of 338 gives 338 / 26 = 13, then
    // (13 + 1) / 2 = 7. Both base units must be set before the MapDialogRect calls below, which
    // scale by them.
    state.baseUnitX = (metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") / 26 + 1) / 2;
    state.baseUnitY = metrics.height();
    HFONT dialogFont = AddHandle(std::make_unique<Font>(Font{font}));
    QtWindowOf(dialog)->ownedFont = dialogFont;
    SendMessageA(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(dialogFont), FALSE);
    SetWindowTextA(dialog, tmpl.caption.c_str());

    RECT frame{tmpl.x, tmpl.y, tmpl.x + tmpl.cx, tmpl.y + tmpl.cy};
    MapDialogRect(dialog, &frame);
    QPoint origin(frame.left, frame.top);
    // The template places an owned dialog relative to its owner, while a top-level widget moves in
    // screen coordinates. A child's position is already relative to its parent.
    if (ownerWidget && !child)
        origin = ownerWidget->mapToGlobal(origin);
    widget->move(origin);
    if (child || (tmpl.style & WS_THICKFRAME))
        widget->resize(frame.right - frame.left, frame.bottom - frame.top);
    else
        widget->setFixedSize(frame.right - frame.left, frame.bottom - frame.top);

    HWND firstTabStop = nullptr;
    for (const DialogItemTemplate& item : tmpl.items) {
        RECT pixels{item.x, item.y, item.x + item.cx, item.y + item.cy};
        MapDialogRect(dialog, &pixels);
        // A class name starting with "{" is a hosted control and needs the factory; without one,
        // or if creation fails, the whole dialog is destroyed and WM_INITDIALOG is never sent.
        HWND control = item.windowClass.starts_with("{") ? (factory ? factory(dialog, item, pixels) : nullptr)
                                                         : CreateBuiltinControl(dialog, item, pixels);
        if (!control) {
            DestroyWindow(dialog);
            return nullptr;
        }
        // The text "#101" names icon resource 101. The class is checked too because the low style
        // bits mean something else elsewhere: in a BUTTON the value of SS_ICON is BS_AUTOCHECKBOX.
        if ((item.style & SS_TYPEMASK) == SS_ICON && item.windowClass == "STATIC" && item.text.starts_with("#"))
            WindowOf(control)->icons[1] = LoadImageA(
                GetModuleHandleA(nullptr), MAKEINTRESOURCEA(static_cast<WORD>(std::atoi(item.text.c_str() + 1))),
                IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_SHARED);
        SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(dialogFont), FALSE);
        QWidget* controlWidget = WidgetOf(control);
        // Qt shows child widgets along with their parent unless they were hidden explicitly.
        if (!(item.style & WS_VISIBLE))
            controlWidget->hide();
        if (item.style & WS_DISABLED)
            controlWidget->setEnabled(false);
        if (!firstTabStop && (item.style & WS_TABSTOP) && (item.style & WS_VISIBLE))
            firstTabStop = control;
    }

    // Sent once all controls exist, so the handler can look them up. It may also destroy the
    // dialog, so the window is looked up again afterwards and the state reference above must not
    // be used past here.
    LRESULT focus = SendMessageA(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(firstTabStop), initParam);
    const Window* window = WindowOf(dialog);
    if (!window)
        return nullptr;
    // If the handler has already ended the dialog it stays hidden, and RunModalLoop returns its
    // result without looping.
    if (tmpl.style & WS_VISIBLE && !window->dialog.endDialogCalled)
        ShowWindow(dialog, SW_SHOW);
    // A zero result means the handler chose the focus itself. The handler may also have destroyed
    // the control.
    if (focus && firstTabStop && IsLive(firstTabStop))
        SetFocus(firstTabStop);
    return dialog;
}

// Returns the dialog's modal result, or -1 if its window is gone before or after the loop.
INT_PTR RunModalLoop(HWND dialog)
{
    const Window* window = WindowOf(dialog);
    if (!window)
        return -1;
    if (!window->dialog.endDialogCalled) {
        // A modal dialog shows whether or not its template says WS_VISIBLE.
        if (!IsWindowVisible(dialog))
            ShowWindow(dialog, SW_SHOW);
        QEventLoop loop;
        // The loop lives on this stack frame, so the pointer lent to the window is cleared once
        // exec returns.
        if (QtWindow* shown = QtWindowOf(dialog))
            shown->modalLoop = &loop;
        loop.exec(QEventLoop::DialogExec);
        if (QtWindow* ended = QtWindowOf(dialog))
            ended->modalLoop = nullptr;
    }
    // The dialog may have been destroyed while the loop ran, so the earlier pointer cannot be
    // reused.
    window = WindowOf(dialog);
    return window ? window->dialog.modalResult : -1;
}

} // namespace win32host
