// Stands in for the framework's event sink maps: per dialog, which handler takes which
// event (by dispid) of which control (by control id), with the event's arguments typed
// by the VTS_ strings.
#pragma once

#include "framework/dispatch.h"
#include "win32/wintypes.h"

#include <cstddef>
#include <utility>

// Delivers a control's event to a typed C++ handler through static tables. Each ON_EVENT row pairs
// a control id and dispid with a lambda that downcasts the target and calls AfxInvokeEventHandler.
// That checks the arguments against the declared type string, then unpacks each variant into the
// matching handler parameter. Every map built here also points to its base class's map getter, so
// a search can go on from a class to its base.
class CCmdTarget;

// Parameter type strings: one VARTYPE a byte.
#define VTS_I4 "\x03"
// Adjacent literals join, so VTS_I4 VTS_BOOL declares a long and then a bool in two bytes; the
// terminating zero ends the list.
#define VTS_R8 "\x05"
#define VTS_BSTR "\x08"
#define VTS_BOOL "\x0B"

struct AFX_EVENTSINKMAP_ENTRY {
    UINT nCtlID;
    DISPID dispid;
    const char* params;
    // A plain function pointer, so the lambda in ON_EVENT cannot capture; everything it needs is
    // spelled out in the macro.
    void (*pfn)(CCmdTarget* target, const DISPPARAMS& params);
};

struct AFX_EVENTSINKMAP {
    // A function and not a map pointer, because each map is a static local inside its class's
    // GetThisEventSinkMap.
    const AFX_EVENTSINKMAP* (*pfnGetBaseMap)();
    const AFX_EVENTSINKMAP_ENTRY* lpEntries;
};

// Checks the arguments against the entry's declared types; throws on a mismatch.
void AfxCheckEventParams(const char* declared, const DISPPARAMS& params);

// Has no general body: each handler parameter type needs its own specialisation, matched exactly
// against the handler's signature.
template <class T>
T AfxEventArg(const COleVariant& v);
template <>
inline long AfxEventArg<long>(const COleVariant& v)
{
    // std::get throws std::bad_variant_access when the variant holds another alternative, which is
    // why the declared types are checked first.
    return std::get<std::int32_t>(v.value);
}
template <>
inline double AfxEventArg<double>(const COleVariant& v)
{
    return std::get<double>(v.value);
}

template <class T, class... A>
void AfxInvokeEventHandler(T* target, void (T::*handler)(A...), const char* declared, const DISPPARAMS& params)
{
    // Must come before the unpacking, since params[I] has no bounds check. The declared string has
    // to agree with the handler's parameters in number, order and type.
    AfxCheckEventParams(declared, params);
    // clang-format 14 reads a template lambda's call as a statement of its own.
    // clang-format off
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        (target->*handler)(AfxEventArg<A>(params[I])...);
    }(std::index_sequence_for<A...>{});
    // clang-format on
}

#define DECLARE_EVENTSINK_MAP()                                                                                        \
protected:                                                                                                             \
    static const AFX_EVENTSINKMAP* GetThisEventSinkMap();                                                              \
    const AFX_EVENTSINKMAP* GetEventSinkMap() const override;

#define BEGIN_EVENTSINK_MAP(theClass, baseClass)                                                                       \
    const AFX_EVENTSINKMAP* theClass::GetEventSinkMap() const { return GetThisEventSinkMap(); }                        \
    const AFX_EVENTSINKMAP* theClass::GetThisEventSinkMap()                                                            \
    {                                                                                                                  \
        using TheBaseClass = baseClass;                                                                                \
        static const AFX_EVENTSINKMAP_ENTRY _eventsinkEntries[] = {

// The handler must be declared in theClass itself: a pointer to an inherited member has the base's
// type, and T could then not be deduced.
#define ON_EVENT(theClass, id, dispid, pfnHandler, vtsParams)                                                          \
    {(id), (dispid), vtsParams, [](CCmdTarget* t, const DISPPARAMS& p) {                                               \
         AfxInvokeEventHandler(static_cast<theClass*>(t), &theClass::pfnHandler, vtsParams, p);                        \
     }},

// The row with a null pfn marks the end, as the map stores no entry count.
#define END_EVENTSINK_MAP()                                                                                            \
    {                                                                                                                  \
        0, 0, nullptr, nullptr                                                                                         \
    }                                                                                                                  \
    }                                                                                                                  \
    ;                                                                                                                  \
    static const AFX_EVENTSINKMAP eventsinkMap = {&TheBaseClass::GetThisEventSinkMap, &_eventsinkEntries[0]};          \
    return &eventsinkMap;                                                                                              \
    }
