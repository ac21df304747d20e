// The dispatch interface's types, as the program calls a hosted control through it:
// member ids, typed arguments and results, and what a failing call reports. Plain C++,
// with no name of the window system: the control's side is olecontrol.h.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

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
