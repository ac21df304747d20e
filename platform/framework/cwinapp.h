// Stands in for the framework's application object and entry point: one global object
// derived from CWinApp, whose InitInstance the entry point calls after starting the host.
#pragma once

#include "framework/cwnd.h"

constexpr UINT ID_HELP = 0xE146;

class CWinApp : public CCmdTarget {
public:
    explicit CWinApp(LPCTSTR lpszAppName = nullptr);
    ~CWinApp() override;

    virtual BOOL InitInstance();
    virtual int ExitInstance();
    virtual int Run();
    // The message loop's pre-translation: offered to the target window and its parents.
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    virtual int DoMessageBox(LPCTSTR prompt, UINT type, UINT helpId);
    virtual void WinHelp(DWORD data, UINT command);

    BOOL Enable3dControls();

    CWnd* m_pMainWnd = nullptr;
    CString m_strAppName;
    LPCTSTR m_pszAppName = nullptr;
    HINSTANCE m_hInstance = nullptr;

    void OnHelp();

    DECLARE_MESSAGE_MAP()
};

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
HINSTANCE AfxGetInstanceHandle();
HINSTANCE AfxGetResourceHandle();
int AfxMessageBox(LPCTSTR text, UINT type = MB_OK, UINT helpId = 0);
// Makes the framework able to create the ActiveX controls that dialog templates name.
void AfxEnableControlContainer();
int AfxWinMain(int argc, char** argv);
