// Stands in for the common controls' tooltip window (tooltips_class32): its tools, and
// the tip that shows a tool's text once the relayed mouse moves have rested on the
// tool for the desktop's wake-up delay. The tip is Qt's own (QToolTip); the window is
// a hidden QWidget that carries the layer's timer.
#include "qthost/host.h"
#include "win32/commctrl.h"

#include <QApplication>
#include <QStyle>
#include <QToolTip>

using namespace win32layer;

namespace {

constexpr UINT_PTR kWakeTimer = 1;

struct Tool {
    HWND hwnd;
    UINT_PTR id;
    RECT rect;
    std::string text;
};

// Kept in the tooltip window's own slot, and gone with it.
struct ToolTipState final : WindowSlot {
    std::vector<Tool> tools;
    int resting = -1; // the tool the pointer rests on, waiting for the tip or showing it
    bool showing = false;
};

ToolTipState& StateOf(Window& window)
{
    if (!window.toolTip)
        window.toolTip = std::make_unique<ToolTipState>();
    return static_cast<ToolTipState&>(*window.toolTip);
}

int ToolAt(const ToolTipState& state, const MSG& msg)
{
    POINT at{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
    for (size_t i = 0; i < state.tools.size(); ++i)
        if (state.tools[i].hwnd == msg.hwnd && PtInRect(&state.tools[i].rect, at))
            return static_cast<int>(i);
    return -1;
}

void Cancel(HWND hwnd, ToolTipState& state)
{
    KillTimer(hwnd, kWakeTimer);
    if (state.showing)
        QToolTip::hideText();
    state.resting = -1;
    state.showing = false;
}

void Relay(HWND hwnd, ToolTipState& state, const MSG& msg)
{
    switch (msg.message) {
    case WM_MOUSEMOVE: {
        int tool = ToolAt(state, msg);
        if (tool < 0) {
            Cancel(hwnd, state);
        } else if (tool != state.resting) {
            Cancel(hwnd, state);
            state.resting = tool;
            SetTimer(hwnd, kWakeTimer,
                     static_cast<UINT>(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay)), nullptr);
        }
        break;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
        Cancel(hwnd, state);
        break;
    default:
        break;
    }
}

void Show(HWND hwnd, ToolTipState& state)
{
    KillTimer(hwnd, kWakeTimer);
    if (state.resting < 0)
        return;
    const Tool& tool = state.tools[static_cast<size_t>(state.resting)];
    QWidget* widget = WidgetOf(tool.hwnd);
    if (!widget || tool.text.empty())
        return;
    QToolTip::showText(QCursor::pos(), QString::fromUtf8(tool.text.c_str()), widget, QRectOf(tool.rect));
    state.showing = true;
}

LRESULT ToolTipClassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    Window* window = WindowOf(hwnd);
    if (!window)
        return 0;
    ToolTipState& state = StateOf(*window);
    switch (msg) {
    case TTM_ADDTOOLA: {
        const auto* info = reinterpret_cast<const TOOLINFOA*>(lParam);
        if (!info)
            return FALSE;
        state.tools.push_back({info->hwnd, info->uId, info->rect, info->lpszText ? info->lpszText : ""});
        return TRUE;
    }
    case TTM_GETTOOLCOUNT:
        return static_cast<LRESULT>(state.tools.size());
    case TTM_RELAYEVENT:
        if (const auto* relayed = reinterpret_cast<const MSG*>(lParam))
            Relay(hwnd, state, *relayed);
        return 0;
    case WM_TIMER:
        if (wParam == kWakeTimer) {
            Show(hwnd, state);
            return 0;
        }
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    case WM_NCDESTROY: // the window's last message; the state goes with the window
        Cancel(hwnd, state);
        return 0;
    default:
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

} // namespace

namespace win32layer {

HWND CreateToolTipWindow(HWND owner, DWORD style)
{
    if (!IsLive(owner))
        return nullptr;
    auto* widget = new QWidget(nullptr, Qt::ToolTip);
    return CreateHostWindow(widget, TOOLTIPS_CLASSA, ToolTipClassProc, owner, 0, WS_POPUP | style, WS_EX_TOPMOST);
}

} // namespace win32layer
