/*
 * Forwards each playback operation to the hosted media player control as a late-bound IDispatch
 * call through InvokeHelper. A call is described by a dispatch number, a flag for method, property
 * read or property write, the result type, and a list of argument types. The arguments then travel
 * as C varargs, so the compiler can't check them against that list. Create has to succeed first,
 * because the other calls need a control to talk to. The class keeps no playback state of its own
 * here; getters ask the control each time.
 */
#include "mediapane/mediaplayer2.h"

#include "framework/afxdisp.h"
#include "res/resource.h"

// Lets the framework construct the object from its runtime class with no arguments, which is why
// the control is made separately in Create.
IMPLEMENT_DYNCREATE(CMediaPlayer2, CWnd)

CMediaPlayer2::~CMediaPlayer2() = default;

BOOL CMediaPlayer2::Create(LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CreateControl(CLSID_MEDIAPLAYER, lpszWindowName, dwStyle, rect, pParentWnd, nID);
}

void CMediaPlayer2::Play() { InvokeHelper(2001, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr); }

void CMediaPlayer2::Pause() { InvokeHelper(2002, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr); }

void CMediaPlayer2::Stop() { InvokeHelper(2003, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr); }

CString CMediaPlayer2::GetFileName()
{
    CString result;
    // For VT_BSTR the helper fills a CString, so there is no BSTR left to free here.
    InvokeHelper(1026, DISPATCH_PROPERTYGET, VT_BSTR, &result, nullptr);
    return result;
}

void CMediaPlayer2::SetFileName(LPCTSTR lpszNewValue)
{
    // A VTS_ macro is a string literal with one type byte per argument, and its closing zero ends
    // the list.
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
    // This is a standard OLE stock property id, unlike the plain numbers used by the other
    // setters.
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

BOOL CMediaPlayer2::GetPlaying()
{
    // Starts as FALSE so that a call that stores nothing still returns a defined value.
    BOOL result = FALSE;
    InvokeHelper(5001, DISPATCH_PROPERTYGET, VT_BOOL, &result, nullptr);
    return result;
}

double CMediaPlayer2::GetRate()
{
    double result = 0.0;
    InvokeHelper(5002, DISPATCH_PROPERTYGET, VT_R8, &result, nullptr);
    return result;
}

void CMediaPlayer2::SetRate(double newValue)
{
    static BYTE parms[] = VTS_R8;
    // Uses the same number as GetRate, 5002; only the flag makes it a write. The double parameter
    // matters too: a caller's integer 2 becomes 2.0 before it enters the varargs, as VTS_R8
    // requires.
    InvokeHelper(5002, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, parms, newValue);
}

long CMediaPlayer2::GetVolume()
{
    long result = 0;
    InvokeHelper(5003, DISPATCH_PROPERTYGET, VT_I4, &result, nullptr);
    return result;
}

void CMediaPlayer2::SetVolume(long nNewValue)
{
    static BYTE parms[] = VTS_I4;
    InvokeHelper(5003, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, parms, nNewValue);
}

void CMediaPlayer2::SeekBy(double seconds)
{
    static BYTE parms[] = VTS_R8;
    // Passes the amount in a single method call, without reading the position first.
    InvokeHelper(5004, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, seconds);
}

void CMediaPlayer2::StepFrames(long frames)
{
    static BYTE parms[] = VTS_I4;
    InvokeHelper(5005, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, frames);
}

double CMediaPlayer2::GetOffset()
{
    double result = 0.0;
    InvokeHelper(5006, DISPATCH_PROPERTYGET, VT_R8, &result, nullptr);
    return result;
}

void CMediaPlayer2::SetOffset(double newValue)
{
    static BYTE parms[] = VTS_R8;
    // Must keep the same number as GetOffset, 5006, so both reach one property.
    InvokeHelper(5006, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, parms, newValue);
}

void CMediaPlayer2::ShiftFrames(long frames)
{
    static BYTE parms[] = VTS_I4;
    InvokeHelper(5007, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, frames);
}
