// Runs the real main window modally, as the program does, with a test body that runs
// inside its modal loop; the window is closed afterwards through SC_CLOSE.
#pragma once

#include "app/quadplayer.h"
#include "event_wait.h"
#include "framework/afxdisp.h"
#include "playerwall/quadplayerdlg.h"
#include "qthost/host.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

// Opens the protected members to the tests.
class TestableMainWindow : public CQuadPlayerDlg {
public:
    using CQuadPlayerDlg::m_hIcon;
    using CQuadPlayerDlg::m_pane0;
    using CQuadPlayerDlg::m_pane1;
    using CQuadPlayerDlg::m_pane2;
    using CQuadPlayerDlg::m_pane3;
    CMediaPlayer2& Pane(int i)
    {
        CMediaPlayer2* panes[] = {&m_pane0, &m_pane1, &m_pane2, &m_pane3};
        return *panes[i];
    }
};

// Returns what DoModal returned. Keys go through the framework's pre-translation, as the
// program's entry point has them (accelerators, the dialog keys).
inline INT_PTR RunMainWindow(const std::function<void(TestableMainWindow&)>& body)
{
    AfxEnableControlContainer();
    win32layer::SetPreTranslateHook([](MSG* msg) { return AfxGetApp() && AfxGetApp()->PreTranslateMessage(msg); });
    struct HookRemoval {
        ~HookRemoval() { win32layer::SetPreTranslateHook(nullptr); }
    } hookRemoval;
    TestableMainWindow dlg;
    theApp.m_pMainWnd = &dlg;
    QTimer start;
    start.setSingleShot(true);
    int tries = 0;
    QObject::connect(&start, &QTimer::timeout, [&] {
        // The body runs once the window is up and active (a second at most) and nothing
        // modal (a message box of the initialisation) is in front of it.
        QWidget* modal = QApplication::activeModalWidget();
        bool shown = IsWindowVisible(dlg.m_hWnd) && (!modal || modal == win32layer::WidgetOf(dlg.m_hWnd));
        bool active = shown && QApplication::activeWindow() == win32layer::WidgetOf(dlg.m_hWnd);
        if (!shown || (!active && ++tries < 200)) {
            start.start(5);
            return;
        }
        body(dlg);
        if (IsWindow(dlg.m_hWnd))
            dlg.SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
    });
    start.start(0);
    return dlg.DoModal();
}

// A click of one of the window's buttons or boxes, as a user makes it.
inline void Click(CWnd& dlg, int id)
{
    HWND control = GetDlgItem(dlg.m_hWnd, id);
    auto* button = control ? qobject_cast<QAbstractButton*>(win32layer::WidgetOf(control)) : nullptr;
    if (!button) {
        ADD_FAILURE() << "no button with id " << id;
        return;
    }
    button->click();
}

// A key pressed and let go over the window.
inline void SendKey(HWND hwnd, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(win32layer::WidgetOf(hwnd), &press);
    QApplication::sendEvent(win32layer::WidgetOf(hwnd), &release);
}

// A generated clip of the test suite.
inline std::string Clip(const std::string& name) { return std::string(VIERRO_CLIPS_DIR) + "/" + name; }

// What a pane's control says of itself, read through its dispatch as the tests need it.
inline std::string FileName(CMediaPlayer2& pane)
{
    CString name;
    pane.InvokeHelper(1026, DISPATCH_PROPERTYGET, VT_BSTR, &name, nullptr);
    return name.str();
}

inline double Position(CMediaPlayer2& pane)
{
    double position = -1.0;
    pane.InvokeHelper(1027, DISPATCH_PROPERTYGET, VT_R8, &position, nullptr);
    return position;
}

inline RECT ClientRectOf(CWnd& parent, HWND child)
{
    RECT r;
    GetWindowRect(child, &r);
    parent.ScreenToClient(&r);
    return r;
}

// A rectangle as a test writes it out by hand, compared and printed whole.
struct Rect {
    int left, top, right, bottom;
    bool operator==(const Rect&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Rect& r)
{
    return os << "(" << r.left << ", " << r.top << ") - (" << r.right << ", " << r.bottom << ")";
}

inline Rect AsRect(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

// The window's size with its frame.
inline QSize OuterSize(CWnd& dlg)
{
    RECT r;
    GetWindowRect(dlg.m_hWnd, &r);
    return {r.right - r.left, r.bottom - r.top};
}
