// Modal dialogs: DoModal builds the dialog from its template (the control container
// making the ActiveX controls), disables the owner, runs the nested loop until
// EndDialog and destroys the window.
#include "core/dialog_builder.h"
#include "core/window.h"
#include "framework/afxwin.h"
#include "framework/occ.h"

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_nIDTemplate(nIDTemplate)
    , m_pParentWnd(pParentWnd)
{
}

INT_PTR CDialog::DoModal()
{
    HINSTANCE instance = AfxGetResourceHandle();
    const DialogTemplate* tmpl = FindDialogTemplate(instance, static_cast<WORD>(m_nIDTemplate));
    if (!tmpl)
        return -1;
    // With no parent given, the application's main window owns the dialog.
    CWnd* parent = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
    HWND owner = (parent && parent != this) ? win32layer::TopLevelOf(parent->m_hWnd) : nullptr;
    bool enableOwner = owner && IsWindowEnabled(owner);
    if (enableOwner)
        ::EnableWindow(owner, FALSE);

    AfxHookWindowCreate(this);
    HWND dialog = win32layer::CreateDialogFromTemplate(
        *tmpl, owner, AfxDialogControlFactory(FindDialogInit(instance, static_cast<WORD>(m_nIDTemplate))), 0);
    INT_PTR result = dialog ? win32layer::RunModalLoop(dialog) : -1;

    if (enableOwner && win32layer::IsLive(owner))
        ::EnableWindow(owner, TRUE);
    if (m_hWnd)
        ::DestroyWindow(m_hWnd);
    return result;
}

void CDialog::EndDialog(int nResult) { ::EndDialog(m_hWnd, nResult); }

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() { EndDialog(IDOK); }

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

BOOL CDialog::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message >= WM_KEYDOWN && pMsg->message <= WM_SYSKEYUP)
        return ::IsDialogMessageA(m_hWnd, pMsg);
    return FALSE;
}

BOOL CDialog::OnCmdMsg(UINT nID, int nCode)
{
    if (CWnd::OnCmdMsg(nID, nCode))
        return TRUE;
    // Commands the dialog does not handle go on to the application.
    CWinApp* app = AfxGetApp();
    return app && app->OnCmdMsg(nID, nCode);
}

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM) { return OnInitDialog(); }

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
    ON_COMMAND(IDOK, CallOnOK)
    ON_COMMAND(IDCANCEL, CallOnCancel)
END_MESSAGE_MAP()
