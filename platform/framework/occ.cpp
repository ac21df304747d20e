// The control container: ActiveX controls by class id, each in a host window whose
// site delivers the control's events to the parent's event sink map; InvokeHelper's
// typed arguments and the dispatch exceptions of a failed call.
#include "framework/occ.h"

#include "core/window.h"
#include "framework/afxwin.h"

#include <memory>

namespace {

bool g_containerEnabled = false;

// A hosted control and the container's side of it, kept in its window's control-site
// slot: the control and its widget go with the window.
class COleControlSite : public IOleControlSite, public win32layer::WindowSlot {
public:
    COleControlSite(HWND hwnd, std::unique_ptr<COleControl> control)
        : m_hWnd(hwnd)
        , m_control(std::move(control))
    {
        m_control->SetClientSite(this);
    }
    // The body runs before m_control is destroyed, so a control that fires an event while it is
    // being deleted finds no site and the event is dropped.
    ~COleControlSite() override { m_control->SetClientSite(nullptr); }

    COleControl* Control() const { return m_control.get(); }

    void WindowDestroying() override { m_control->OnClose(); }

    HWND ControlWindow() const override { return m_hWnd; }

    void FireEvent(DISPID dispid, const DISPPARAMS& params) override
    {
        // Only a parent with a framework object of its own can have a sink map. For a parent
        // without one the event is dropped without an error.
        CWnd* parent = CWnd::FromHandlePermanent(GetParent(m_hWnd));
        if (!parent)
            return;
        // The control's dialog id and the dispid together form the key that OnEvent looks for in
        // the sink map.
        UINT id = static_cast<UINT>(GetDlgCtrlID(m_hWnd));
        // Held messages wait until the handler has returned, as for a window message.
        win32layer::ScopedDelivery delivery;
        // An exception from the parent's handler is reported here and does not unwind into the
        // control that fired the event.
        AfxGuard([&] { parent->OnEvent(id, dispid, params); });
    }

private:
    HWND m_hWnd;
    std::unique_ptr<COleControl> m_control;
};

// Shared by dialog templates and CWnd::CreateControl. Returns null if the container is not
// enabled, the parent is not live, or the class id yields no control. On success the window owns
// the site and the site owns the control.
HWND CreateHostedControl(HWND parent, const std::string& clsid, int id, DWORD style, DWORD exStyle, const RECT& pixels,
                         const std::vector<std::uint8_t>* savedState)
{
    if (!g_containerEnabled || !win32layer::IsLive(parent))
        return nullptr;
    std::unique_ptr<COleControl> control = AfxCreateControl(clsid, win32layer::Driver().ViewOf(parent));
    if (!control)
        return nullptr;
    HWND hwnd = win32layer::Driver().CreateControlWindow(control->GetControlView(), parent, id, style, exStyle, pixels);
    // The state is loaded once the control's window exists but before the site is connected, so
    // events fired during loading reach no handler.
    if (savedState)
        control->LoadSavedState(*savedState);
    win32layer::WindowOf(hwnd)->controlSite = std::make_unique<COleControlSite>(hwnd, std::move(control));
    return hwnd;
}

VARTYPE DeclaredType(const BYTE* paramInfo, size_t i) { return static_cast<VARTYPE>(paramInfo[i]); }

// The declared type decides, and the argument must already hold a fitting alternative. The one
// numeric widening is from integer to VT_R8: an integer 3 declared VT_R8 becomes 3.0, while a
// double declared VT_I4 throws.
COleVariant ToVariant(VARTYPE vt, const AfxDispatchArg& arg)
{
    switch (vt) {
    case VT_BSTR:
        if (auto* text = std::get_if<std::string>(&arg))
            return COleVariant::FromBSTR(*text);
        break;
    case VT_BOOL:
        if (auto* number = std::get_if<long long>(&arg))
            return COleVariant::FromBOOL(*number != 0);
        break;
    case VT_I4:
        if (auto* number = std::get_if<long long>(&arg))
            return COleVariant::FromI4(static_cast<std::int32_t>(*number));
        break;
    case VT_R8:
        if (auto* number = std::get_if<double>(&arg))
            return COleVariant::FromR8(*number);
        if (auto* number = std::get_if<long long>(&arg))
            return COleVariant::FromR8(static_cast<double>(*number));
        break;
    default:
        break;
    }
    throw new COleException("An argument does not have its declared type.");
}

// The slot is untyped, so vt alone decides what is written through it: double for VT_R8, BOOL for
// VT_BOOL, long for VT_I4, CString for VT_BSTR. The caller's variable must be of that type.
void StoreResult(VARTYPE vt, void* slot, const COleVariant& result)
{
    if (vt == VT_EMPTY || !slot)
        return;
    // Nothing is converted: a VT_I4 result asked for as VT_R8 throws. The check also ensures that
    // std::get below finds the alternative it names.
    if (result.vt() != vt)
        throw new COleException("The control's result does not have the asked type.");
    switch (vt) {
    case VT_R8:
        *static_cast<double*>(slot) = std::get<double>(result.value);
        break;
    case VT_BOOL:
        *static_cast<BOOL*>(slot) = std::get<bool>(result.value) ? TRUE : FALSE;
        break;
    case VT_I4:
        *static_cast<long*>(slot) = std::get<std::int32_t>(result.value);
        break;
    case VT_BSTR:
        *static_cast<CString*>(slot) = CString(std::get<std::string>(result.value));
        break;
    default:
        break;
    }
}

// The control's own description wins; the HRESULT picks a general text only when the control gave
// none.
CString DescribeFailure(HRESULT hr, const EXCEPINFO& info)
{
    if (!info.description.empty())
        return CString(info.description);
    switch (hr) {
    case DISP_E_MEMBERNOTFOUND:
        return "The control has no such property or method.";
    case DISP_E_TYPEMISMATCH:
        return "The control refused an argument of the wrong type.";
    case DISP_E_BADPARAMCOUNT:
        return "The control was given the wrong number of arguments.";
    default:
        return "The control's call failed.";
    }
}

} // namespace

void AfxEnableControlContainer() { g_containerEnabled = true; }

win32layer::DialogItemFactory AfxDialogControlFactory(const std::vector<DialogInitEntry>* dialogInit)
{
    // The lambda keeps the pointer and not a copy, so the entries must outlive the factory.
    return [dialogInit](HWND dialog, const DialogItemTemplate& item, const RECT& pixels) -> HWND {
        const std::vector<std::uint8_t>* state = nullptr;
        // Ids are compared as 16-bit values, so an item id of -1 is looked up as 65535. The loop
        // runs to the end, so the last of several matching entries is used.
        if (dialogInit)
            for (const DialogInitEntry& entry : *dialogInit)
                if (entry.controlId == static_cast<WORD>(item.id) && entry.message == WM_OCC_LOADFROMSTREAM)
                    state = &entry.data;
        return CreateHostedControl(dialog, item.windowClass, item.id, item.style, item.exStyle, pixels, state);
    };
}

COleControl* AfxControlOf(HWND hwnd)
{
    const win32layer::Window* window = win32layer::WindowOf(hwnd);
    // The cast is unchecked: it relies on this slot holding nothing but a COleControlSite, which
    // is what CreateHostedControl puts there.
    const auto* site = window ? static_cast<const COleControlSite*>(window->controlSite.get()) : nullptr;
    return site ? site->Control() : nullptr;
}

BOOL CWnd::CreateControl(const char* clsid, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    HWND hwnd = CreateHostedControl(parent ? parent->m_hWnd : nullptr, clsid ? clsid : "", static_cast<int>(id), style,
                                    0, rect, nullptr);
    if (!hwnd)
        return FALSE;
    // Title and visibility are set before the object is attached, so messages they cause go to the
    // window's own procedure and not to this object's message map.
    if (windowName)
        ::SetWindowTextA(hwnd, windowName);
    if (style & WS_VISIBLE)
        ::ShowWindow(hwnd, SW_SHOW);
    return SubclassWindow(hwnd);
}

void CWnd::InvokeHelperV(DISPID dispid, WORD flags, VARTYPE returnType, void* returnValue, const BYTE* paramInfo,
                         const std::vector<AfxDispatchArg>& args)
{
    COleControl* control = AfxControlOf(m_hWnd);
    if (!control)
        throw new COleException("The window is not an ActiveX control.");
    // The types are a zero-terminated string with one byte for each argument. A null pointer means
    // no parameters, and the empty string supplies just the terminator.
    const BYTE* types = paramInfo ? paramInfo : reinterpret_cast<const BYTE*>("");
    DISPPARAMS params;
    for (size_t i = 0; i < args.size(); ++i) {
        // Stopping at the terminator keeps the index inside the string: with one declared type and
        // two arguments, i = 1 reads the zero and throws.
        if (types[i] == 0)
            throw new COleException("More arguments than declared.");
        params.push_back(ToVariant(DeclaredType(types, i), args[i]));
    }
    if (types[args.size()] != 0)
        throw new COleException("Fewer arguments than declared.");
    COleVariant result;
    EXCEPINFO info;
    HRESULT hr = control->Invoke(dispid, flags, params, &result, &info);
    // Success codes other than S_OK, such as S_FALSE, also count as failure. The caller's variable
    // is left untouched in that case, as StoreResult is not reached.
    if (hr != S_OK)
        throw new COleDispatchException(DescribeFailure(hr, info));
    StoreResult(returnType, returnValue, result);
}
