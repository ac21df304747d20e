// Stands in for the framework's window class: a C++ object attached to a window handle,
// whose messages go through its message map and otherwise to the window's default
// processing; calls on an ActiveX control through InvokeHelper; the window menu as a
// CMenu; data exchange that binds controls to members.
#pragma once

#include "framework/cdc.h"
#include "framework/cstring.h"
#include "framework/eventsink.h"
#include "framework/exceptions.h"
#include "framework/geometry.h"
#include "framework/object.h"
#include "win32/shellapi.h"
#include "win32/windows.h"

#include <string>
#include <variant>
#include <vector>

class CMenu {
public:
    HMENU m_hMenu = nullptr;

    // A wrapper for a handle the program does not own, for the length of the message.
    static CMenu* FromHandle(HMENU menu);
    BOOL AppendMenu(UINT flags, UINT_PTR id = 0, LPCTSTR text = nullptr)
    {
        return ::AppendMenuA(m_hMenu, flags, id, text);
    }
};

class CWnd;

class CDataExchange {
public:
    explicit CDataExchange(CWnd* dialog)
        : m_pDlgWnd(dialog)
    {
    }
    CWnd* m_pDlgWnd;
};

// Binds the dialog's control with the id to the member, once: afterwards GetDlgItem
// returns the member.
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);

// One argument of InvokeHelper before it is matched with its declared type.
using AfxDispatchArg = std::variant<long long, double, std::string>;
inline AfxDispatchArg AfxMakeDispatchArg(const char* text) { return std::string(text ? text : ""); }
inline AfxDispatchArg AfxMakeDispatchArg(const CString& text) { return text.str(); }
inline AfxDispatchArg AfxMakeDispatchArg(double value) { return value; }
inline AfxDispatchArg AfxMakeDispatchArg(long long value) { return value; }
inline AfxDispatchArg AfxMakeDispatchArg(long value) { return static_cast<long long>(value); }
inline AfxDispatchArg AfxMakeDispatchArg(int value) { return static_cast<long long>(value); }

class CWnd : public CCmdTarget {
public:
    CWnd() = default;
    ~CWnd() override;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND m_hWnd = nullptr;

    static const CRuntimeClass classCWnd;
    const CRuntimeClass* GetRuntimeClass() const override { return &classCWnd; }

    // The places in the z order that SetWindowPos takes.
    static const CWnd wndTopMost;
    static const CWnd wndNoTopMost;

    static CWnd* FromHandle(HWND hwnd);
    static CWnd* FromHandlePermanent(HWND hwnd);
    BOOL Attach(HWND hwnd);
    BOOL SubclassWindow(HWND hwnd);

    virtual void PreSubclassWindow();
    virtual BOOL DestroyWindow();
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    // A notification the parent reflects back to this control; TRUE if handled here.
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    virtual void DoDataExchange(CDataExchange* pDX);
    virtual const AFX_EVENTSINKMAP* GetEventSinkMap() const;

    BOOL UpdateData(BOOL saveAndValidate = TRUE);
    // Delivers a control's event through this window's event sink map.
    BOOL OnEvent(UINT ctrlId, DISPID dispid, const DISPPARAMS& params);

    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const
    {
        return ::SendMessageA(m_hWnd, message, wParam, lParam);
    }
    CWnd* GetDlgItem(int id) const { return FromHandle(::GetDlgItem(m_hWnd, id)); }
    CWnd* GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
    UINT IsDlgButtonChecked(int id) const { return ::IsDlgButtonChecked(m_hWnd, id); }
    void GetWindowRect(RECT* rect) const { ::GetWindowRect(m_hWnd, rect); }
    void GetClientRect(RECT* rect) const { ::GetClientRect(m_hWnd, rect); }
    void ScreenToClient(POINT* point) const { ::ScreenToClient(m_hWnd, point); }
    void ScreenToClient(RECT* rect) const;
    void ClientToScreen(POINT* point) const { ::ClientToScreen(m_hWnd, point); }
    void ClientToScreen(RECT* rect) const;
    BOOL SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags)
    {
        return ::SetWindowPos(m_hWnd, insertAfter ? insertAfter->m_hWnd : nullptr, x, y, cx, cy, flags);
    }
    BOOL ShowWindow(int cmdShow) { return ::ShowWindow(m_hWnd, cmdShow); }
    BOOL IsIconic() const { return ::IsIconic(m_hWnd); }
    HICON SetIcon(HICON icon, BOOL bigIcon)
    {
        return reinterpret_cast<HICON>(
            SendMessage(WM_SETICON, bigIcon ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(icon)));
    }
    CMenu* GetSystemMenu(BOOL revert) const { return CMenu::FromHandle(::GetSystemMenu(m_hWnd, revert)); }
    void GetWindowText(CString& text) const;
    DWORD GetStyle() const { return static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_STYLE)); }
    void Invalidate(BOOL erase = TRUE) { ::InvalidateRect(m_hWnd, nullptr, erase); }
    void InvalidateRect(const RECT* rect, BOOL erase = TRUE) { ::InvalidateRect(m_hWnd, rect, erase); }
    UINT_PTR SetTimer(UINT_PTR id, UINT elapse, void* timerProc) { return ::SetTimer(m_hWnd, id, elapse, timerProc); }
    BOOL KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }
    // A device context outside painting; give it back with ReleaseDC.
    CDC* GetDC() { return CDC::FromHandle(::GetDC(m_hWnd)); }
    int ReleaseDC(CDC* dc) { return dc ? ::ReleaseDC(m_hWnd, dc->m_hDC) : 0; }

    // One dispatch call on the ActiveX control behind this window; throws a
    // COleDispatchException (or COleException) when it fails.
    template <class... Args>
    void InvokeHelper(DISPID dispid, WORD flags, VARTYPE returnType, void* returnValue, const BYTE* paramInfo,
                      Args&&... args)
    {
        InvokeHelperV(dispid, flags, returnType, returnValue, paramInfo, {AfxMakeDispatchArg(args)...});
    }
    // Creates an ActiveX control of the class as a child window of the parent.
    BOOL CreateControl(const char* clsid, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id);

protected:
    LRESULT Default();

    void OnSysCommand(UINT nID, LPARAM lParam);
    void OnPaint();
    void OnDropFiles(HDROP hDropInfo);
    void OnMouseMove(UINT nFlags, CPoint point);
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    void OnTimer(UINT_PTR nIDEvent);
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    BOOL OnEraseBkgnd(CDC* pDC);
    HCURSOR OnQueryDragIcon();
    LRESULT OnHelpInfo(WPARAM, LPARAM);

    WNDPROC m_pfnSuper = nullptr;

    static const AFX_EVENTSINKMAP* GetThisEventSinkMap();

    DECLARE_MESSAGE_MAP()

private:
    explicit CWnd(HWND special)
        : m_hWnd(special)
    {
    }
    void InvokeHelperV(DISPID dispid, WORD flags, VARTYPE returnType, void* returnValue, const BYTE* paramInfo,
                       const std::vector<AfxDispatchArg>& args);
    friend LRESULT AfxWndProc(HWND, UINT, WPARAM, LPARAM);
    friend void AfxHookWindowCreate(CWnd*);
};

// The window procedure of every framework window: finds the object and runs its
// WindowProc; an exception that escapes a handler is reported and deleted here.
LRESULT AfxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// The next window created is attached to the object before its first message.
void AfxHookWindowCreate(CWnd* wnd);
// Runs a piece of message handling under the dispatcher's guard.
void AfxCallGuarded(void (*body)(void*), void* context);
template <class F>
void AfxGuard(F&& f)
{
    AfxCallGuarded([](void* c) { (*static_cast<F*>(c))(); }, &f);
}
