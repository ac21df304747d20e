#include "app/quadplayer.h"

#include "menukit/newmenu.h"
#include "playerwall/quadplayerdlg.h"

BEGIN_MESSAGE_MAP(CQuadPlayerApp, CWinApp)
    ON_COMMAND(ID_HELP, CWinApp::OnHelp)
END_MESSAGE_MAP()

CQuadPlayerApp::CQuadPlayerApp() = default;

CQuadPlayerApp::~CQuadPlayerApp() = default;

CQuadPlayerApp theApp;

BOOL CQuadPlayerApp::InitInstance()
{
    AfxEnableControlContainer();
    Enable3dControls();
    CNewMenu::SetMenuDrawMode(2);

    CQuadPlayerDlg dlg;
    m_pMainWnd = &dlg;
    dlg.DoModal();

    // The window has closed: the program ends without a message loop of its own.
    return FALSE;
}
