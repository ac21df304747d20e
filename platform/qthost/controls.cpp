// The built-in control classes: BUTTON (push buttons, check boxes, group boxes) on Qt's
// own buttons (button_widgets.cpp), STATIC painted by its class procedure so that the
// parent's colour answer (WM_CTLCOLORSTATIC) decides its look, and the host window of an
// ActiveX control.
#include "core/window_classes.h"
#include "qthost/button_widgets.h"
#include "qthost/host.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QPainter>

#include <cstdlib>

using namespace win32layer;

namespace {

// The window's text is read as UTF-8 and ends at the first zero byte.
QString TextOf(const Window& window) { return QString::fromUtf8(window.text.c_str()); }

// The message is sent, not posted, so the parent's handler has finished when this returns and may
// have destroyed the control: callers must not use the window afterwards. The id is cut to 16
// bits, so -1 arrives as 65535. A window that is gone or has no parent notifies nobody.
void NotifyParent(HWND hwnd, WORD code)
{
    const Window* window = WindowOf(hwnd);
    if (window && window->parent)
        SendMessageA(window->parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(window->id), code),
                     reinterpret_cast<LPARAM>(hwnd));
}

// Copies the text kept in the window to the Qt widget that draws it; the two are not linked, so
// this must follow each change of the text. QGroupBox is no QAbstractButton, hence the second
// cast.
void ApplyButtonText(HWND hwnd)
{
    const Window* window = WindowOf(hwnd);
    if (!window)
        return;
    if (auto* button = qobject_cast<QAbstractButton*>(WidgetOf(hwnd)))
        button->setText(TextOf(*window));
    else if (auto* box = qobject_cast<QGroupBox*>(WidgetOf(hwnd)))
        box->setTitle(TextOf(*window));
}

void PaintStatic(HWND hwnd)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    DeviceContext* context = Lookup<DeviceContext>(dc);
    if (!context)
        return; // no widget to paint
    const Window* window = WindowOf(hwnd);
    // The type is a number in the masked bits, not a set of flags, so it is compared whole.
    DWORD type = window->style & SS_TYPEMASK;
    if (type == SS_ICON) {
        if (window->icons[1])
            DrawIcon(dc, 0, 0, window->icons[1]);
    } else {
        // Set before the parent is asked, so it holds when the parent picks no colour; what the
        // parent sets on the DC is read back from the context for the pen below.
        context->textColor = GetSysColor(COLOR_BTNTEXT);
        if (HWND parent = window->parent) {
            SendMessageA(parent, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(hwnd));
            // The parent's handler can run any code, even destroy this control, so the pointer
            // from before the call is looked up again.
            window = WindowOf(hwnd);
            if (!window) {
                EndPaint(hwnd, &ps);
                return;
            }
        }
        QPainter* p = PainterOf(dc);
        const QFont* font = QFontOf(window->font);
        QWidget* widget = WidgetOf(hwnd);
        p->setFont(font ? *font : widget->font());
        p->setPen(ColorOf(context->textColor));
        int align = Qt::TextSingleLine;
        // Types other than centre and right align left. SS_RIGHT with SS_CENTERIMAGE, for example,
        // gives right-aligned text centred vertically.
        align |= type == SS_CENTER ? Qt::AlignHCenter : type == SS_RIGHT ? Qt::AlignRight : Qt::AlignLeft;
        align |= (window->style & SS_CENTERIMAGE) ? Qt::AlignVCenter : Qt::AlignTop;
        QString text = TextOf(*window);
        // "&Name" is drawn as "Name" with the N underlined; with SS_NOPREFIX the ampersand shows
        // as it is.
        if (!(window->style & SS_NOPREFIX))
            align |= Qt::TextShowMnemonic;
        p->drawText(widget->rect(), align, text);
    }
    EndPaint(hwnd, &ps);
}

LRESULT ButtonClassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case BM_GETCHECK:
        if (auto* button = qobject_cast<QAbstractButton*>(WidgetOf(hwnd)))
            return button->isChecked() ? BST_CHECKED : BST_UNCHECKED;
        // A group box ends up here, as it has no check state.
        return BST_UNCHECKED;
    // Any value other than BST_CHECKED, BST_INDETERMINATE included, clears the check. setChecked
    // does not emit clicked, so the parent gets no BN_CLICKED for a change made by message.
    case BM_SETCHECK:
        if (auto* button = qobject_cast<QAbstractButton*>(WidgetOf(hwnd)))
            button->setChecked(wParam == BST_CHECKED);
        return 0;
    case WM_SETTEXT: {
        // Default processing comes first, since ApplyButtonText reads the text stored in the
        // window.
        LRESULT r = DefWindowProcA(hwnd, msg, wParam, lParam);
        ApplyButtonText(hwnd);
        return r;
    }
    default:
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

LRESULT StaticClassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_PAINT:
        PaintStatic(hwnd);
        return 0;
    // A click counts on release, and only a control with SS_NOTIFY reports it.
    case WM_LBUTTONUP:
        if (GetWindowLongA(hwnd, GWL_STYLE) & SS_NOTIFY)
            NotifyParent(hwnd, STN_CLICKED);
        return 0;
    case WM_LBUTTONDOWN:
        return 0;
    case WM_SETTEXT: {
        LRESULT r = DefWindowProcA(hwnd, msg, wParam, lParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        return r;
    }
    case WM_STYLECHANGED:
        // Alignment and prefix handling are read from the style at each paint, so a new style
        // shows only after a repaint.
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    default:
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

LRESULT HostedControlClassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // The control draws itself in its own font and colours.
    if (msg == WM_SETFONT)
        return 0;
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// A dialog item's widget at its place, told of every pointer move (its window's
// WM_MOUSEMOVE comes with no button held too) and taking focus if it is a tab stop.
void PlaceChildWidget(QWidget* widget, const RECT& pixels, DWORD style)
{
    widget->setGeometry(QRectOf(pixels));
    widget->setMouseTracking(true);
    // StrongFocus takes focus by Tab and by click; without WS_TABSTOP the widget gets it by
    // neither.
    widget->setFocusPolicy((style & WS_TABSTOP) ? Qt::StrongFocus : Qt::NoFocus);
}

} // namespace

namespace win32layer {

// The widget comes from the caller and the host window does not own it.
HWND CreateControlWindow(QWidget* widget, HWND parent, int id, DWORD style, DWORD exStyle, const RECT& pixels)
{
    PlaceChildWidget(widget, pixels, style);
    return CreateHostWindow(widget, kHostedControlClass, HostedControlClassProc, parent, id, style, exStyle,
                            /*ownsWidget=*/false);
}

// Class names must match exactly, in capitals; any other gives null before a widget has been made.
HWND CreateBuiltinControl(HWND dialog, const DialogItemTemplate& item, const RECT& pixels)
{
    QWidget* parent = WidgetOf(dialog);
    QWidget* widget = nullptr;
    WNDPROC proc = nullptr;
    std::string className;
    if (item.windowClass == "BUTTON") {
        className = kButtonClass;
        proc = ButtonClassProc;
        widget = CreateButtonWidget(item.style, item.exStyle, parent);
    } else if (item.windowClass == "STATIC") {
        className = kStaticClass;
        proc = StaticClassProc;
        widget = new QWidget(parent);
    } else {
        return nullptr;
    }
    PlaceChildWidget(widget, pixels, item.style);
    HWND hwnd = CreateHostWindow(widget, className, proc, dialog, item.id, item.style, item.exStyle);
    // Stored directly, without WM_SETTEXT, which is why a button's widget is given its text
    // separately below. For an icon static, "#128" is read past the "#" as resource number 128.
    WindowOf(hwnd)->text = item.text;
    // An icon static names its icon in the program's resources by number: "#128".
    if ((item.style & SS_TYPEMASK) == SS_ICON && className == kStaticClass && item.text.starts_with("#"))
        WindowOf(hwnd)->icons[1] =
            LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(static_cast<WORD>(std::atoi(item.text.c_str() + 1))),
                       IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_SHARED);
    if (className == kButtonClass) {
        ApplyButtonText(hwnd);
        // A group box fails this cast and so sends no clicks. The lambda keeps the handle, not a
        // Window pointer, and NotifyParent looks it up at each click.
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            QObject::connect(button, &QAbstractButton::clicked, [hwnd] { NotifyParent(hwnd, BN_CLICKED); });
    }
    return hwnd;
}

} // namespace win32layer
