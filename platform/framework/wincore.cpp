// The framework's window core: run-time classes, message maps and command routing,
// the window objects' attachment to handles, the one window procedure of framework
// windows and its guard, and data exchange.
#include "core/window.h"
#include "framework/afxwin.h"
#include "framework/temporarymap.h"

#include <cstring>
#include <exception>
#include <memory>

// ---- run-time classes --------------------------------------------------------------

const CRuntimeClass CObject::classCObject = {"CObject", nullptr, nullptr};
const CRuntimeClass* CObject::GetRuntimeClass() const { return &classCObject; }
const CRuntimeClass CCmdTarget::classCCmdTarget = {"CCmdTarget", nullptr, &CObject::classCObject};

// ---- message maps ------------------------------------------------------------------

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap()
{
    // A null pfn ends an entry list, and a null base function in the map ends the chain that
    // AfxFindMessageEntry walks.
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr}};
    static const AFX_MSGMAP map = {nullptr, &entries[0]};
    return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

// Searches from the most derived class's map towards the base, and the first match wins, so a
// derived entry overrides a base one. The id range includes both ends: an entry for 100 to 110
// matches 100, 105 and 110.
const AFX_MSGMAP_ENTRY* AfxFindMessageEntry(const CCmdTarget* target, UINT message, UINT code, UINT id)
{
    for (const AFX_MSGMAP* map = target->GetMessageMap(); map;
         map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->pfn; ++e)
            if (e->nMessage == message && e->nCode == code && e->nID <= id && id <= e->nLastID)
                return e;
    }
    return nullptr;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode)
{
    const AFX_MSGMAP_ENTRY* entry = AfxFindMessageEntry(this, WM_COMMAND, static_cast<UINT>(nCode), nID);
    // FALSE tells the caller that no entry exists, so that the command can be tried elsewhere or
    // given default processing.
    if (!entry)
        return FALSE;
    // The message is rebuilt from id and code alone, so a handler reached this way sees no control
    // handle in lParam.
    AFX_MSGCALL call{this, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(nID), static_cast<WORD>(nCode)), 0, 0};
    entry->pfn(call);
    return TRUE;
}

// ---- the dispatcher ---------------------------------------------------------------

namespace {

// The message being handled, innermost last, for Default().
std::vector<AFX_MSGCALL>& CurrentMessages()
{
    static std::vector<AFX_MSGCALL> messages;
    return messages;
}

// A window going away leaves its object detached.
const bool detachOnDestroy = [] {
    win32layer::AddDestroyObserver([](HWND hwnd) {
        if (win32layer::Window* window = win32layer::WindowOf(hwnd); window && window->frameworkWindow)
            window->frameworkWindow->m_hWnd = nullptr;
    });
    // The value itself has no use; initialising the constant is what registers the observer during
    // static initialisation.
    return true;
}();

} // namespace

void AfxCallGuarded(void (*body)(void*), void* context)
{
    // Nothing unwinds into Qt: a failure that leaves a handler is shown and the program
    // goes on, as the framework does for exceptions in message handlers.
    try {
        body(context);
    } catch (CException* e) {
        // Framework exceptions are thrown as pointers, so whoever catches one must also delete it,
        // after reporting it.
        e->ReportError();
        e->Delete();
    } catch (const std::exception& e) {
        AfxMessageBox(e.what(), MB_OK | MB_ICONHAND);
    } catch (...) {
        AfxMessageBox("An unexpected error occurred.", MB_OK | MB_ICONHAND);
    }
}

LRESULT AfxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CWnd* wnd = CWnd::FromHandlePermanent(hwnd);
    if (!wnd)
        return DefWindowProcA(hwnd, message, wParam, lParam);
    // The program ends with its main window, as a closed main window posts WM_QUIT.
    if (message == WM_DESTROY && AfxGetApp() && AfxGetApp()->m_pMainWnd == wnd)
        win32layer::LeaveHostToProcessEnd(hwnd);
    // Stays 0 when the handler throws, and that is then the answer to the message.
    LRESULT result = 0;
    // Messages nest when a handler sends another one, so each is pushed with its original
    // parameters for Default() to pass on.
    CurrentMessages().push_back({wnd, message, wParam, lParam, 0});
    AfxGuard([&] { result = wnd->WindowProc(message, wParam, lParam); });
    // The object may have been deleted by its own handler, so wnd must not be used from here on.
    CurrentMessages().pop_back();
    return result;
}

// For windows the framework creates itself. The hook holds a bare pointer, so the object must live
// until the window has been made. PreSubclassWindow is not called on this path.
void AfxHookWindowCreate(CWnd* wnd)
{
    win32layer::PushCreateHook([wnd](HWND hwnd) {
        // Attached before the procedure is replaced, so that the first message to reach AfxWndProc
        // finds its object.
        wnd->Attach(hwnd);
        wnd->m_pfnSuper = SubclassWindowProc(hwnd, AfxWndProc);
    });
}

// ---- CWnd --------------------------------------------------------------------------

const CRuntimeClass CWnd::classCWnd = {"CWnd", nullptr, &CCmdTarget::classCCmdTarget};
// These wrap special z-order values and not real windows.
const CWnd CWnd::wndTopMost(HWND_TOPMOST);
const CWnd CWnd::wndNoTopMost(HWND_NOTOPMOST);

CWnd::~CWnd()
{
    // Skipped for a temporary wrapper and for an object whose window is already gone, as neither
    // is the window's registered object. Without the test, such an object would undo another one's
    // subclassing.
    if (win32layer::Window* window = win32layer::WindowOf(m_hWnd); window && window->frameworkWindow == this) {
        // The object goes first: the window keeps its class behaviour alone.
        SubclassWindowProc(m_hWnd, m_pfnSuper);
        window->frameworkWindow = nullptr;
    }
    // Cleared so that AfxWndProc and later users of the main window do not follow a pointer to a
    // deleted object.
    if (AfxGetApp() && AfxGetApp()->m_pMainWnd == this)
        AfxGetApp()->m_pMainWnd = nullptr;
}

CWnd* CWnd::FromHandlePermanent(HWND hwnd)
{
    win32layer::Window* window = win32layer::WindowOf(hwnd);
    return window ? window->frameworkWindow : nullptr;
}

CWnd* CWnd::FromHandle(HWND hwnd)
{
    if (!win32layer::IsLive(hwnd))
        return nullptr;
    // The window's own object takes precedence, even over a temporary wrapper made before that
    // object was attached.
    if (CWnd* permanent = FromHandlePermanent(hwnd))
        return permanent;
    // Cleared before it goes, so that it does not take the window's behaviour with it.
    static CTemporaryMap<HWND, CWnd> wrappers([](CWnd& wrapper, HWND handle) { wrapper.m_hWnd = handle; },
                                              [](CWnd& wrapper) { wrapper.m_hWnd = nullptr; });
    // A wrapper gets its handle directly and not through Attach, so the window's messages do not
    // pass through it. The pointer is good only until the map is cleared, so callers should not
    // keep it.
    return wrappers.FromHandle(hwnd);
}

BOOL CWnd::Attach(HWND hwnd)
{
    win32layer::Window* window = win32layer::WindowOf(hwnd);
    // An object holds at most one window, so a second Attach fails and leaves the first link as it
    // was.
    if (!window || m_hWnd)
        return FALSE;
    // The link runs both ways: the object finds the window by handle, and AfxWndProc finds the
    // object through the window.
    m_hWnd = hwnd;
    window->frameworkWindow = this;
    return TRUE;
}

BOOL CWnd::SubclassWindow(HWND hwnd)
{
    if (!Attach(hwnd))
        return FALSE;
    // Called with m_hWnd already set but the old procedure still in place, so an override can use
    // the window while its messages still go to that procedure.
    PreSubclassWindow();
    m_pfnSuper = SubclassWindowProc(hwnd, AfxWndProc);
    return TRUE;
}

void CWnd::PreSubclassWindow() {}

BOOL CWnd::DestroyWindow() { return m_hWnd ? ::DestroyWindow(m_hWnd) : FALSE; }

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result))
        result = DefWindowProc(message, wParam, lParam);
    return result;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // Commands are routed by id and notification code through OnCommand, not looked up by message
    // number alone. If nobody takes one, FALSE sends it on to the default procedure.
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam))
            return FALSE;
        *pResult = 0;
        return TRUE;
    }
    if (message == WM_CTLCOLORSTATIC) {
        // The control may answer its own colour request.
        CWnd* control = FromHandlePermanent(reinterpret_cast<HWND>(lParam));
        if (control && control->OnChildNotify(message, wParam, lParam, pResult))
            return TRUE;
    }
    // Code and id are both 0 here, so entries for a notification code or for a command id range
    // above 0 do not match.
    const AFX_MSGMAP_ENTRY* entry = AfxFindMessageEntry(this, message, 0, 0);
    if (!entry)
        return FALSE;
    AFX_MSGCALL call{this, message, wParam, lParam, 0};
    entry->pfn(call);
    *pResult = call.result;
    return TRUE;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The default is whatever procedure the window had before AfxWndProc replaced it, so a
    // subclassed control keeps its built-in behaviour.
    return CallWindowProcA(m_pfnSuper, m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default()
{
    // Outside a message there is nothing to pass on.
    if (CurrentMessages().empty())
        return 0;
    // A copy, because the default procedure may send further messages, and pushing those can move
    // the vector's storage. The parameters are those the message arrived with, so changes a
    // handler made to its arguments are not passed on.
    AFX_MSGCALL current = CurrentMessages().back();
    return DefWindowProc(current.message, current.wParam, current.lParam);
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    UINT id = LOWORD(wParam);
    // A menu puts 0 and an accelerator 1 in the high word, so without a control handle that word
    // is not a notification code.
    HWND control = reinterpret_cast<HWND>(lParam);
    // A command from a menu or an accelerator (no control sent it) is a command as any.
    int code = control ? HIWORD(wParam) : CN_COMMAND;
    // The control's own object gets its notification first. If it has a reflected handler, the
    // parent's command map is not consulted.
    if (CWnd* child = FromHandlePermanent(control); child && child != this)
        if (child->OnChildNotify(WM_COMMAND, wParam, lParam, nullptr))
            return TRUE;
    return OnCmdMsg(id, code);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // Reflected messages are shifted by WM_REFLECT_BASE, so a control's handler for its own
    // notifications cannot be confused with one for notifications from its children. The static
    // colour request is mapped to the general WM_CTLCOLOR first.
    UINT reflected = WM_REFLECT_BASE + (message == WM_CTLCOLORSTATIC ? WM_CTLCOLOR : message);
    UINT code = message == WM_COMMAND ? HIWORD(wParam) : 0;
    // The id is 0 because the control is handling its own notification and needs no id to tell
    // senders apart.
    const AFX_MSGMAP_ENTRY* entry = AfxFindMessageEntry(this, reflected, code, 0);
    if (!entry)
        return FALSE;
    // A colour request carries the control-type code for the handler.
    LPARAM param = message == WM_CTLCOLORSTATIC ? static_cast<LPARAM>(CTLCOLOR_STATIC) : lParam;
    AFX_MSGCALL call{this, reflected, wParam, param, 0};
    entry->pfn(call);
    // OnCommand passes null, as it has no use for the handler's result.
    if (pResult)
        *pResult = call.result;
    return TRUE;
}

void CWnd::DoDataExchange(CDataExchange*) {}

BOOL CWnd::UpdateData(BOOL)
{
    // The BOOL argument is not passed on, so the exchange runs the same way for either value.
    // Exceptions from DDX_Control reach the caller.
    CDataExchange dx(this);
    DoDataExchange(&dx);
    return TRUE;
}

const AFX_EVENTSINKMAP* CWnd::GetThisEventSinkMap()
{
    static const AFX_EVENTSINKMAP_ENTRY entries[] = {{0, 0, nullptr, nullptr}};
    static const AFX_EVENTSINKMAP map = {nullptr, &entries[0]};
    return &map;
}

const AFX_EVENTSINKMAP* CWnd::GetEventSinkMap() const { return GetThisEventSinkMap(); }

// Control id and dispid must both match, and maps are searched from the derived class to the base,
// so a derived sink replaces a base one for the same event. The event stops at the first match.
BOOL CWnd::OnEvent(UINT ctrlId, DISPID dispid, const DISPPARAMS& params)
{
    for (const AFX_EVENTSINKMAP* map = GetEventSinkMap(); map;
         map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr)
        for (const AFX_EVENTSINKMAP_ENTRY* e = map->lpEntries; e->pfn; ++e)
            if (e->nCtlID == ctrlId && e->dispid == dispid) {
                e->pfn(this, params);
                return TRUE;
            }
    return FALSE;
}

// The declaration is a zero-terminated string with one VARTYPE in each character. Declared as
// VT_I4, VT_BSTR, an event with a single argument fails on the count, and one with the two swapped
// fails on the first type.
void AfxCheckEventParams(const char* declared, const DISPPARAMS& params)
{
    size_t count = std::strlen(declared);
    bool matches = count == params.size();
    // The loop tests matches first, so params is not indexed when the counts differ.
    for (size_t i = 0; matches && i < count; ++i)
        matches = params[i].vt() == static_cast<VARTYPE>(declared[i]);
    if (!matches)
        throw new COleException("The control's event does not have the declared arguments.");
}

void CWnd::ScreenToClient(RECT* rect) const
{
    POINT topLeft{rect->left, rect->top}, bottomRight{rect->right, rect->bottom};
    ::ScreenToClient(m_hWnd, &topLeft);
    ::ScreenToClient(m_hWnd, &bottomRight);
    *rect = {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

void CWnd::ClientToScreen(RECT* rect) const
{
    POINT topLeft{rect->left, rect->top}, bottomRight{rect->right, rect->bottom};
    ::ClientToScreen(m_hWnd, &topLeft);
    ::ClientToScreen(m_hWnd, &bottomRight);
    *rect = {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

void CWnd::GetWindowText(CString& text) const
{
    int length = ::GetWindowTextLengthA(m_hWnd);
    // The extra character is for the terminator: for "abc" the length is 3, the buffer 4, and the
    // resize below cuts it back to the 3 copied.
    std::string buffer(static_cast<size_t>(length) + 1, '\0');
    int copied = ::GetWindowTextA(m_hWnd, buffer.data(), length + 1);
    // The text may have changed between the two calls, so the copied count decides the final size;
    // a negative count gives an empty string.
    buffer.resize(static_cast<size_t>(std::max(0, copied)));
    text = CString(buffer);
}

// The base handlers give the message its default processing.
void CWnd::OnSysCommand(UINT, LPARAM) { Default(); }
void CWnd::OnPaint() { Default(); }
void CWnd::OnDropFiles(HDROP) { Default(); }
BOOL CWnd::OnMouseWheel(UINT, short, CPoint) { return static_cast<BOOL>(Default()); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) { return static_cast<BOOL>(Default()); }
BOOL CWnd::OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }
HCURSOR CWnd::OnQueryDragIcon() { return reinterpret_cast<HCURSOR>(Default()); }

// F1: the help command goes to the main window, whose command routing ends at the
// application object.
LRESULT CWnd::OnHelpInfo(WPARAM, LPARAM)
{
    // The command is sent with no control handle, so OnCommand treats it like a menu command.
    if (CWnd* main = AfxGetMainWnd(); main && main->m_hWnd)
        main->SendMessage(WM_COMMAND, ID_HELP, 0);
    return TRUE;
}

// Classes whose maps chain to this one inherit the F1 handling unless they have a WM_HELP entry of
// their own.
BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
    ON_MESSAGE(WM_HELP, OnHelpInfo)
END_MESSAGE_MAP()

// ---- data exchange, menus, device contexts -----------------------------------------

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl)
{
    // The first exchange binds the member; later ones find it bound and leave it alone, so
    // UpdateData can be called repeatedly.
    if (rControl.m_hWnd)
        return;
    HWND control = ::GetDlgItem(pDX->m_pDlgWnd->m_hWnd, nIDC);
    // A missing control id and a failed subclassing end in the same exception, which stops the
    // rest of the exchange.
    if (!control || !rControl.SubclassWindow(control))
        throw new COleException(CString("The dialog has no control to bind to this member."));
}

CMenu* CMenu::FromHandle(HMENU menu)
{
    static CTemporaryMap<HMENU, CMenu> wrappers([](CMenu& wrapper, HMENU handle) { wrapper.m_hMenu = handle; });
    return wrappers.FromHandle(menu);
}

CDC* CDC::FromHandle(HDC dc)
{
    static CTemporaryMap<HDC, CDC> wrappers([](CDC& wrapper, HDC handle) { wrapper.m_hDC = handle; });
    return wrappers.FromHandle(dc);
}

CPaintDC::CPaintDC(CWnd* wnd)
    : m_hWnd(wnd->m_hWnd)
{
    m_hDC = ::BeginPaint(m_hWnd, &m_ps);
}

// Painting is ended through the saved handle and not the CWnd, so it works even if the object was
// detached in the meantime.
CPaintDC::~CPaintDC() { ::EndPaint(m_hWnd, &m_ps); }
