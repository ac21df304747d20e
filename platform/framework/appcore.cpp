// The application object and the entry point: Qt is set up, the pre-translation hook
// installed, and InitInstance runs; a false result ends the program at once.
#include "core/textbuffer.h"
#include "framework/afxwin.h"
#include "framework/displayplatform.h"
#include "qthost/host.h"
#include "qthost/qt_application.h"

#include <QApplication>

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

// What Qt says while it connects to the display: held, and passed on once it has.
struct HeldQtMessage {
    QtMsgType type;
    const char* category; // Qt's categories are static strings
    std::string text;
};

struct DisplayStart {
    std::string program;
    std::vector<HeldQtMessage> messages;
};

DisplayStart& TheDisplayStart()
{
    static DisplayStart start;
    return start;
}

// Qt ends the process with an abort when it finds no display to show windows on, after
// a screen of advice; the program says so in one line and exits with status 1 instead.
void HoldOrReportNoDisplay(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    DisplayStart& start = TheDisplayStart();
    if (type != QtFatalMsg) {
        start.messages.push_back({type, context.category, message.toStdString()});
        return;
    }
    std::string why = start.messages.empty() ? message.toStdString() : start.messages.front().text;
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        why = "DISPLAY is not set";
    std::fprintf(stderr, "%s: no display to show the window on (%s)\n", start.program.c_str(), why.c_str());
    std::_Exit(1);
}

void PassOnHeldQtMessages()
{
    for (const HeldQtMessage& message : TheDisplayStart().messages)
        qt_message_output(message.type, QMessageLogContext(nullptr, 0, nullptr, message.category),
                          QString::fromStdString(message.text));
    TheDisplayStart().messages.clear();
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

int CWinApp::Run() { return QApplication::exec(); }

BOOL CWinApp::PreTranslateMessage(MSG* pMsg)
{
    // The target window first, then each parent up to and including its top level.
    for (HWND hwnd = pMsg->hwnd; win32host::IsLive(hwnd); hwnd = GetParent(hwnd)) {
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
    win32host::CopyToBuffer({static_cast<LPCTSTR>(text), static_cast<size_t>(text.GetLength())}, buffer, size);
    return TRUE;
}

int CException::ReportError(UINT type, UINT) const
{
    CString text = Describe();
    return AfxMessageBox(text.IsEmpty() ? "An unknown error occurred." : static_cast<LPCTSTR>(text), type);
}

int AfxWinMain(int argc, char** argv)
{
    // The program reads no command line: Qt sees only the program's name, and the
    // platform chosen for the session's displays.
    static char name[] = "vierro";
    static char platformOption[] = "-platform";
    std::string platform = ChooseDisplayPlatform();
    std::vector<char*> qtArgv = {argc > 0 && argv[0] ? argv[0] : name};
    if (!platform.empty())
        qtArgv.insert(qtArgv.end(), {platformOption, platform.data()});
    int qtArgc = static_cast<int>(qtArgv.size());
    qtArgv.push_back(nullptr);
    TheDisplayStart().program = ProgramName(qtArgv[0]);
    const QtMessageHandler qtHandler = qInstallMessageHandler(&HoldOrReportNoDisplay);
    const std::unique_ptr<QApplication> application = CreateQApplication(qtArgc, qtArgv.data());
    qInstallMessageHandler(qtHandler);
    PassOnHeldQtMessages();
    ReportDisplayLimits(TheDisplayStart().program.c_str(), QGuiApplication::platformName().toStdString());
    // libmpv refuses to start under a locale whose decimal point is not '.'.
    std::setlocale(LC_NUMERIC, "C");

    CWinApp* app = AfxGetApp();
    if (!app)
        return 1;
    if (!app->m_pszAppName) {
        app->m_strAppName = CString(ProgramName(qtArgv[0]));
        app->m_pszAppName = app->m_strAppName;
    }
    app->m_hInstance = GetModuleHandleA(nullptr);
    QApplication::setApplicationName(QString::fromUtf8(app->m_pszAppName));
    win32host::SetPreTranslateHook([](MSG* msg) { return AfxGetApp() && AfxGetApp()->PreTranslateMessage(msg); });

    int code;
    if (!app->InitInstance())
        code = app->ExitInstance();
    else
        code = app->Run();
    win32host::SetPreTranslateHook(nullptr);
    return code;
}
