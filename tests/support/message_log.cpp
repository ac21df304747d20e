/*
 * The recording windows share one static procedure, which finds the current log through s_log, as
 * the pre-translation hook does; so only one log can be in use at a time. Both feed Record, which
 * turns the handle into the window's test name and appends to seen. The procedure then lets the
 * test look, and ends with either 0 or the default processing.
 */
#include "message_log.h"

#include "core/message_names.h"
#include "qthost/host.h"
#include "win32/shellapi.h"

#include <QWidget>

#include <algorithm>

// Found by GoogleTest when a comparison fails. The parameters print in hex, so a wParam of 16
// shows as 0x10.
void PrintTo(const Seen& seen, std::ostream* out)
{
    *out << seen.window << " " << MessageName(seen.message) << " " << std::hex << "0x" << seen.wParam << " 0x"
         << seen.lParam << std::dec << (seen.dropped.empty() ? "" : " " + seen.dropped)
         << (seen.stage == Stage::PreTranslation ? " (pre-translation)" : "");
}

MessageLog::MessageLog()
{
    s_log = this;
    win32layer::SetPreTranslateHook([](MSG* msg) {
        s_log->Record(msg->hwnd, msg->message, msg->wParam, msg->lParam, Stage::PreTranslation);
        return false;
    });
}

MessageLog::~MessageLog()
{
    win32layer::SetPreTranslateHook(nullptr);
    m_look = nullptr; // a derived log that looked is already gone
    for (auto& [hwnd, name] : m_names)
        DestroyWindow(hwnd);
    // Cleared last, because destroying the windows above can still send messages to the procedure,
    // which uses s_log unchecked.
    s_log = nullptr;
}

HWND MessageLog::CreateTop(const std::string& name, DWORD style, DWORD exStyle)
{
    auto* widget = new QWidget;
    widget->setMouseTracking(true);                      // as the layer's windows: moves come with no button held
    widget->setAcceptDrops(exStyle & WS_EX_ACCEPTFILES); // Qt offers drops only to a widget that takes them
    HWND hwnd = win32layer::CreateHostWindow(widget, "Recorder", &RecordingProc, nullptr, 0, style, exStyle);
    // The name is known only from here on; a message arriving during creation is recorded under
    // "unknown".
    m_names[hwnd] = name;
    return hwnd;
}

HWND MessageLog::CreateChild(const std::string& name, HWND parent)
{
    auto* widget = new QWidget(win32layer::WidgetOf(parent));
    widget->setGeometry(20, 20, 40, 30);
    widget->setMouseTracking(true);
    HWND hwnd = win32layer::CreateHostWindow(widget, "Recorder", &RecordingProc, parent, 100, WS_CHILD | WS_VISIBLE, 0);
    m_names[hwnd] = name;
    return hwnd;
}

bool MessageLog::Got(HWND hwnd, UINT message, WPARAM wParam) const
{
    const std::string name = NameOf(hwnd);
    // Only the procedure's entries count: a message seen in pre-translation alone is not a match.
    return std::any_of(seen.begin(), seen.end(), [&](const Seen& s) {
        return s.window == name && s.message == message && s.wParam == wParam && s.stage == Stage::Procedure;
    });
}

LRESULT MessageLog::RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_PAINT && message != WM_ERASEBKGND) {
        s_log->Record(hwnd, message, wParam, lParam, Stage::Procedure);
        if (message == WM_DROPFILES)
            s_log->drops.push_back(reinterpret_cast<HDROP>(wParam));
        if (s_log->m_look)
            s_log->m_look(message);
    }
    // Checked after recording, so a message the window takes is still in the log.
    if (s_log->m_taken.count({hwnd, message}))
        return 0;
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

void MessageLog::Record(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, Stage stage)
{
    std::string dropped;
    if (message == WM_DROPFILES) {
        char file[MAX_PATH] = {};
        // Index 0 asks for the first file only. The buffer starts zeroed, so a failed query leaves
        // an empty name.
        DragQueryFileA(reinterpret_cast<HDROP>(wParam), 0, file, sizeof file);
        dropped = file;
        wParam = 0;
    }
    seen.push_back({NameOf(hwnd), message, wParam, lParam, stage, dropped});
}

std::string MessageLog::NameOf(HWND hwnd) const
{
    auto it = m_names.find(hwnd);
    return it == m_names.end() ? "unknown" : it->second;
}
