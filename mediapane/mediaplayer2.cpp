/*
 * Drives a hosted media control through automation: Create makes the control from its class id,
 * and the other calls each make one InvokeHelper call with a dispatch id, as a method call or a
 * property put, expecting no return value. A put also passes a list of parameter types, which must
 * match the C++ argument after it because that argument travels unchecked through a variable
 * argument list.
 */
#include "mediapane/mediaplayer2.h"

#include "framework/afxdisp.h"
#include "res/resource.h"

IMPLEMENT_DYNCREATE(CMediaPlayer2, CWnd)

CMediaPlayer2::~CMediaPlayer2() = default;

BOOL CMediaPlayer2::Create(LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CreateControl(CLSID_MEDIAPLAYER, lpszWindowName, dwStyle, rect, pParentWnd, nID);
}

void CMediaPlayer2::Play() { InvokeHelper(2001, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr); }

void CMediaPlayer2::Pause() { InvokeHelper(2002, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr); }

void CMediaPlayer2::Stop() { InvokeHelper(2003, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr); }

void CMediaPlayer2::SetFileName(LPCTSTR lpszNewValue)
{
    // VTS_BSTR is a string literal, so the array also gets the closing zero that ends the type
    // list.
    static BYTE parms[] = VTS_BSTR;
    InvokeHelper(1026, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, parms, lpszNewValue);
}

void CMediaPlayer2::SetPosition(double newValue)
{
    static BYTE parms[] = VTS_R8;
    InvokeHelper(1027, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, parms, newValue);
}

void CMediaPlayer2::SetMute(BOOL bNewValue)
{
    static BYTE parms[] = VTS_BOOL;
    InvokeHelper(1089, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, parms, bNewValue);
}

void CMediaPlayer2::SetAutoSize(BOOL bNewValue)
{
    static BYTE parms[] = VTS_BOOL;
    // A stock dispatch id shared by ActiveX controls, unlike the control's own numbers used
    // elsewhere here.
    InvokeHelper(DISPID_AUTOSIZE, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, parms, bNewValue);
}

void CMediaPlayer2::SetProperty1017(BOOL bNewValue)
{
    static BYTE parms[] = VTS_BOOL;
    InvokeHelper(1017, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, parms, bNewValue);
}

void CMediaPlayer2::SetProperty1108(BOOL bNewValue)
{
    static BYTE parms[] = VTS_BOOL;
    InvokeHelper(1108, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, parms, bNewValue);
}

void CMediaPlayer2::SetProperty1021(BOOL bNewValue)
{
    static BYTE parms[] = VTS_BOOL;
    InvokeHelper(1021, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, parms, bNewValue);
}

void CMediaPlayer2::SetProperty1018(BOOL bNewValue)
{
    static BYTE parms[] = VTS_BOOL;
    InvokeHelper(1018, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, parms, bNewValue);
}
