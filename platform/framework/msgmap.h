// Stands in for the framework's message maps: a static table per class of the messages
// it handles, each entry with a typed thunk that cracks the message's parameters and
// calls the handler. Lookups walk from the class's table to its base's.
#pragma once

#include "win32/winuser.h"

// Turns window messages, commands and reflected notifications into typed member calls by table
// lookup. BEGIN_MESSAGE_MAP and END_MESSAGE_MAP wrap the ON_ rows into a static array inside
// GetThisMessageMap, each row holding its match keys and a thunk. The thunk gets an AFX_MSGCALL,
// downcasts its target, unpacks wParam and lParam and calls the handler; where the message has an
// answer, it stores the return value in result. Each map also names its base's getter, which forms
// the chain a lookup follows.
class CCmdTarget;

// Marks a message handler in a class declaration.
#define afx_msg

// One delivery of a message, passed by reference so that the thunk can write the answer back to
// its caller.
struct AFX_MSGCALL {
    // Must really be an object of the class whose map holds the entry, because the thunk uses an
    // unchecked static_cast.
    CCmdTarget* target;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    // Thunks for handlers without an answer, such as OnPaint or a command, leave this untouched,
    // so the caller has to set a starting value.
    LRESULT result;
};

using AFX_PMSG = void (*)(AFX_MSGCALL& call);

struct AFX_MSGMAP_ENTRY {
    UINT nMessage;
    // The notification code for command and reflected command rows; the other macros here set it
    // to 0.
    UINT nCode;
    UINT nID;
    // Together with nID gives an inclusive range of ids. The macros here set both to the same
    // value, so a command row covers a single id.
    UINT nLastID;
    AFX_PMSG pfn;
};

struct AFX_MSGMAP {
    // A getter and not a pointer, because the base's map is a static local inside its own
    // GetThisMessageMap.
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// Reflected messages: a parent hands a control's notification back to the control.
constexpr UINT WM_REFLECT_BASE = 0xBC00;
constexpr UINT WM_CTLCOLOR = 0x0019;
constexpr UINT CN_COMMAND = 0;

#define DECLARE_MESSAGE_MAP()                                                                                          \
protected:                                                                                                             \
    static const AFX_MSGMAP* GetThisMessageMap();                                                                      \
    const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                                         \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); }                                  \
    const AFX_MSGMAP* theClass::GetThisMessageMap()                                                                    \
    {                                                                                                                  \
        using ThisClass [[maybe_unused]] = theClass;                                                                   \
        using TheBaseClass = baseClass;                                                                                \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {

#define END_MESSAGE_MAP()                                                                                              \
    {                                                                                                                  \
        0, 0, 0, 0, nullptr                                                                                            \
    }                                                                                                                  \
    }                                                                                                                  \
    ;                                                                                                                  \
    static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]};                      \
    return &messageMap;                                                                                                \
    }

// The thunk of one entry; `self` is the handling object, `call` the message.
#define AFX_MSG_THUNK(...)                                                                                             \
    [](AFX_MSGCALL& call) {                                                                                            \
        [[maybe_unused]] auto* self = static_cast<ThisClass*>(call.target);                                            \
        __VA_ARGS__;                                                                                                   \
    }

#define ON_MESSAGE(message, memberFxn)                                                                                 \
    {message, 0, 0, 0, AFX_MSG_THUNK(call.result = self->memberFxn(call.wParam, call.lParam))},
#define ON_COMMAND(id, memberFxn) {WM_COMMAND, CN_COMMAND, (id), (id), AFX_MSG_THUNK(self->memberFxn())},
// One handler for the commands first to last, given the command's id.
#define ON_COMMAND_RANGE(first, last, memberFxn)                                                                       \
    {WM_COMMAND, CN_COMMAND, (first), (last), AFX_MSG_THUNK(self->memberFxn(LOWORD(call.wParam)))},
#define ON_BN_CLICKED(id, memberFxn) {WM_COMMAND, BN_CLICKED, (id), (id), AFX_MSG_THUNK(self->memberFxn())},
#define ON_CONTROL_REFLECT(code, memberFxn)                                                                            \
    {WM_REFLECT_BASE + WM_COMMAND, (code), 0, 0, AFX_MSG_THUNK(self->memberFxn())},
#define ON_WM_CTLCOLOR_REFLECT()                                                                                       \
    {WM_REFLECT_BASE + WM_CTLCOLOR, 0, 0, 0,                                                                           \
     AFX_MSG_THUNK(call.result = reinterpret_cast<LRESULT>(self->CtlColor(                                             \
                       CDC::FromHandle(reinterpret_cast<HDC>(call.wParam)), static_cast<UINT>(call.lParam))))},
#define ON_WM_SYSCOMMAND()                                                                                             \
    {WM_SYSCOMMAND, 0, 0, 0, AFX_MSG_THUNK(self->OnSysCommand(static_cast<UINT>(call.wParam), call.lParam))},
#define ON_WM_PAINT() {WM_PAINT, 0, 0, 0, AFX_MSG_THUNK(self->OnPaint())},
#define ON_WM_QUERYDRAGICON()                                                                                          \
    {WM_QUERYDRAGICON, 0, 0, 0, AFX_MSG_THUNK(call.result = reinterpret_cast<LRESULT>(self->OnQueryDragIcon()))},
#define ON_WM_DROPFILES()                                                                                              \
    {WM_DROPFILES, 0, 0, 0, AFX_MSG_THUNK(self->OnDropFiles(reinterpret_cast<HDROP>(call.wParam)))},
#define ON_WM_MOUSEMOVE()                                                                                              \
    {WM_MOUSEMOVE, 0, 0, 0,                                                                                            \
     AFX_MSG_THUNK(self->OnMouseMove(static_cast<UINT>(call.wParam),                                                   \
                                     CPoint(GET_X_LPARAM(call.lParam), GET_Y_LPARAM(call.lParam))))},
#define ON_WM_MOUSEWHEEL()                                                                                             \
    {WM_MOUSEWHEEL, 0, 0, 0,                                                                                           \
     AFX_MSG_THUNK(call.result =                                                                                       \
                       self->OnMouseWheel(GET_KEYSTATE_WPARAM(call.wParam), GET_WHEEL_DELTA_WPARAM(call.wParam),       \
                                          CPoint(GET_X_LPARAM(call.lParam), GET_Y_LPARAM(call.lParam))))},
#define ON_WM_TIMER() {WM_TIMER, 0, 0, 0, AFX_MSG_THUNK(self->OnTimer(static_cast<UINT_PTR>(call.wParam)))},
#define ON_WM_SETCURSOR()                                                                                              \
    {WM_SETCURSOR, 0, 0, 0,                                                                                            \
     AFX_MSG_THUNK(call.result = self->OnSetCursor(CWnd::FromHandle(reinterpret_cast<HWND>(call.wParam)),              \
                                                   LOWORD(static_cast<UINT_PTR>(call.lParam)),                         \
                                                   HIWORD(static_cast<UINT_PTR>(call.lParam))))},
#define ON_WM_ERASEBKGND()                                                                                             \
    {WM_ERASEBKGND, 0, 0, 0,                                                                                           \
     AFX_MSG_THUNK(call.result = self->OnEraseBkgnd(CDC::FromHandle(reinterpret_cast<HDC>(call.wParam))))},
