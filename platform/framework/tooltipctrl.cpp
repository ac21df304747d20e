// The tooltip control class over the layer's tooltip window.
#include "framework/afxcmn.h"

#include "core/host_driver.h"

CToolTipCtrl::~CToolTipCtrl()
{
    if (m_hWnd)
        ::DestroyWindow(m_hWnd);
}

BOOL CToolTipCtrl::Create(CWnd* pParentWnd, DWORD dwStyle)
{
    if (m_hWnd || !pParentWnd || !::IsWindow(pParentWnd->m_hWnd))
        return FALSE;
    // Has to come before the window is made: the hook attaches this object to the new handle,
    // which sets m_hWnd for the calls below.
    AfxHookWindowCreate(this);
    return win32layer::Driver().CreateToolTipWindow(pParentWnd->m_hWnd, dwStyle) != nullptr;
}

BOOL CToolTipCtrl::AddTool(CWnd* pWnd, LPCTSTR lpszText, const RECT* lpRectTool, UINT_PTR nIDTool)
{
    if (!pWnd)
        return FALSE;
    TOOLINFOA info{};
    info.hwnd = pWnd->m_hWnd;
    info.uId = nIDTool;
    // Without a rectangle the tool covers the window's whole client area, as measured at this
    // call.
    if (lpRectTool)
        info.rect = *lpRectTool;
    else
        pWnd->GetClientRect(&info.rect);
    // The structure's field isn't const.
    info.lpszText = const_cast<LPSTR>(lpszText);
    return static_cast<BOOL>(SendMessage(TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&info)));
}

void CToolTipCtrl::RelayEvent(MSG* pMsg) { SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(pMsg)); }
