// The application object and the entry point: the host is started, the pre-translation
// hook installed, and InitInstance runs; a false result ends the program at once, and
// the process ends when the application's code has returned.
#include "core/host_driver.h"
#include "core/process_exit.h"
#include "core/textbuffer.h"
#include "core/window.h"
#include "framework/afxwin.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

CWinApp* g_app = nullptr;

// The program file's name without its extension: the application's name.
std::string ProgramName(const char* argv0)
{
    std::string name = argv0 ? argv0 : "";
    if (size_t slash = name.rfind('/'); slash != std::string::npos)
        name.erase(0, slash + 1);
    if (size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0)
        name.erase(dot);
    return name;
}

} // namespace

CWinApp::CWinApp(LPCTSTR lpszAppName)
    : m_strAppName(lpszAppName)
    , m_pszAppName(lpszAppName ? static_cast<LPCTSTR>(m_strAppName) : nullptr)
{
    g_app = this;
}

CWinApp::~CWinApp()
{
    if (g_app == this)
        g_app = nullptr;
}

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::ExitInstance() { return 0; }

int CWinApp::Run() { return win32layer::Driver().RunEventLoop(); }

BOOL CWinApp::PreTranslateMessage(MSG* pMsg)
{
    // The target window first, then each parent up to and including its top level.
    for (HWND hwnd = pMsg->hwnd; win32layer::IsLive(hwnd); hwnd = GetParent(hwnd)) {
        if (CWnd* wnd = CWnd::FromHandlePermanent(hwnd); wnd && wnd->PreTranslateMessage(pMsg))
            return TRUE;
        if (!(GetWindowLongA(hwnd, GWL_STYLE) & WS_CHILD))
            break;
    }
    return FALSE;
}

int CWinApp::DoMessageBox(LPCTSTR prompt, UINT type, UINT)
{
    CWnd* main = AfxGetMainWnd();
    return MessageBoxA(main ? main->m_hWnd : nullptr, prompt, m_pszAppName, type);
}

// There is no help viewer for the program on this system: a help request ends here.
void CWinApp::WinHelp(DWORD, UINT) {}

void CWinApp::OnHelp() { WinHelp(0, 0); }

// Qt draws its own three-dimensional controls.
BOOL CWinApp::Enable3dControls() { return TRUE; }

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
END_MESSAGE_MAP()

CWinApp* AfxGetApp() { return g_app; }

CWnd* AfxGetMainWnd() { return g_app ? g_app->m_pMainWnd : nullptr; }

HINSTANCE AfxGetInstanceHandle()
{
    return g_app && g_app->m_hInstance ? g_app->m_hInstance : GetModuleHandleA(nullptr);
}

HINSTANCE AfxGetResourceHandle() { return AfxGetInstanceHandle(); }

int AfxMessageBox(LPCTSTR text, UINT type, UINT helpId)
{
    if (CWinApp* app = AfxGetApp())
        return app->DoMessageBox(text, type, helpId);
    return MessageBoxA(nullptr, text, nullptr, type);
}

BOOL CException::GetErrorMessage(LPTSTR buffer, UINT size, UINT* helpContext) const
{
    if (helpContext)
        *helpContext = 0;
    CString text = Describe();
    if (!buffer || size == 0 || text.IsEmpty())
        return FALSE;
    win32layer::CopyToBuffer({static_cast<LPCTSTR>(text), static_cast<size_t>(text.GetLength())}, buffer, size);
    return TRUE;
}

int CException::ReportError(UINT type, UINT) const
{
    CString text = Describe();
    return AfxMessageBox(text.IsEmpty() ? "An unknown error occurred." : static_cast<LPCTSTR>(text), type);
}

int AfxWinMain(int argc, char** argv)
{
    // The program reads no command line: the host sees only the program's name.
    const char* argv0 = argc > 0 && argv[0] ? argv[0] : "vierro";
    const std::unique_ptr<win32layer::HostSession> host = win32layer::StartHost(argv0, ProgramName(argv0));
    // libmpv refuses to start under a locale whose decimal point is not '.'.
    std::setlocale(LC_NUMERIC, "C");

    CWinApp* app = AfxGetApp();
    if (!app)
        return 1;
    if (!app->m_pszAppName) {
        app->m_strAppName = CString(ProgramName(argv0));
        app->m_pszAppName = app->m_strAppName;
    }
    app->m_hInstance = GetModuleHandleA(nullptr);
    win32layer::Driver().SetApplicationName(app->m_pszAppName);
    win32layer::SetPreTranslateHook([](MSG* msg) { return AfxGetApp() && AfxGetApp()->PreTranslateMessage(msg); });

    int code;
    if (!app->InitInstance())
        code = app->ExitInstance();
    else
        code = app->Run();
    // The application's code has ended, and nothing is left to save: taking apart the
    // host's windows and application object, and the static objects, would only give
    // back memory, and the system does that faster once the process has ended.
    win32layer::ExitAheadOfReclaim(code);
}
