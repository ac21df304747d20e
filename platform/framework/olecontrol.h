// Stands in for the OLE control container's view of a hosted ActiveX control:
// typed dispatch arguments, the control's Invoke entry point, its events and the
// class-id registry that dialog templates name controls by. Plain C++; the control
// brings its own QWidget, which the container makes the control's window.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

class QWidget;

using DISPID = long;
using HRESULT = long;
using VARTYPE = unsigned short;

enum : VARTYPE { VT_EMPTY = 0, VT_I4 = 3, VT_R8 = 5, VT_BSTR = 8, VT_BOOL = 11 };

enum : unsigned short {
    DISPATCH_METHOD = 0x1,
    DISPATCH_PROPERTYGET = 0x2,
    DISPATCH_PROPERTYPUT = 0x4,
};

enum : DISPID { DISPID_AUTOSIZE = -500 };

constexpr HRESULT S_OK = 0;
constexpr HRESULT DISP_E_MEMBERNOTFOUND = static_cast<HRESULT>(0x80020003L);
constexpr HRESULT DISP_E_TYPEMISMATCH = static_cast<HRESULT>(0x80020005L);
constexpr HRESULT DISP_E_EXCEPTION = static_cast<HRESULT>(0x80020009L);
constexpr HRESULT DISP_E_BADPARAMCOUNT = static_cast<HRESULT>(0x8002000EL);

// One dispatch argument or result. The alternatives are the VARTYPEs above, in order.
struct COleVariant {
    std::variant<std::monostate, std::int32_t, double, std::string, bool> value;

    VARTYPE vt() const;
    static COleVariant FromI4(std::int32_t v) { return {v}; }
    static COleVariant FromR8(double v) { return {v}; }
    static COleVariant FromBSTR(std::string v) { return {std::move(v)}; }
    static COleVariant FromBOOL(bool v) { return {v}; }
};

using DISPPARAMS = std::vector<COleVariant>;

// What a failing Invoke reports: why it failed, in words for the user.
struct EXCEPINFO {
    std::string description;
};

// The container's side, given to the control: events go out through it.
class IOleControlSite {
public:
    virtual void FireEvent(DISPID dispid, const DISPPARAMS& params) = 0;

protected:
    ~IOleControlSite() = default;
};

// A hosted control. Invoke runs on the UI thread; on failure it returns an error
// HRESULT and fills the EXCEPINFO. The widget is owned by the control.
class COleControl {
public:
    virtual ~COleControl() = default;

    virtual QWidget* GetControlWidget() = 0;
    // The dialog-initialisation data for the control (message 0x0376): its saved state.
    virtual void LoadSavedState(const std::vector<std::uint8_t>& state) = 0;
    virtual HRESULT Invoke(DISPID dispid, unsigned short flags, const DISPPARAMS& params, COleVariant* result,
                           EXCEPINFO* excepInfo) = 0;

    void SetClientSite(IOleControlSite* site) { m_site = site; }

protected:
    void FireEvent(DISPID dispid, const DISPPARAMS& params)
    {
        if (m_site)
            m_site->FireEvent(dispid, params);
    }

private:
    IOleControlSite* m_site = nullptr;
};

// The class-id registry. A factory makes a control whose widget is a child of parent.
using OleControlFactory = std::function<std::unique_ptr<COleControl>(QWidget* parent)>;

void AfxRegisterControlClass(const std::string& clsid, OleControlFactory factory);
// Returns the previous factory, so a test can put it back.
OleControlFactory AfxReplaceControlClass(const std::string& clsid, OleControlFactory factory);
std::unique_ptr<COleControl> AfxCreateControl(const std::string& clsid, QWidget* parent);
