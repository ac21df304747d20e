// Stands in for the framework's root class and its run-time class information, which
// makes a class creatable from it (DECLARE_DYNCREATE).
#pragma once

#include "framework/msgmap.h"

class CObject;

struct CRuntimeClass {
    const char* m_lpszClassName;
    CObject* (*m_pfnCreateObject)();
    const CRuntimeClass* m_pBaseClass;

    CObject* CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }
};

class CObject {
public:
    virtual ~CObject() = default;
    virtual const CRuntimeClass* GetRuntimeClass() const;
    static const CRuntimeClass classCObject;
};

#define DECLARE_DYNCREATE(className)                                                                                   \
public:                                                                                                                \
    static const CRuntimeClass class##className;                                                                       \
    const CRuntimeClass* GetRuntimeClass() const override;                                                             \
    static CObject* CreateObject();

#define IMPLEMENT_DYNCREATE(className, baseClassName)                                                                  \
    CObject* className::CreateObject() { return new className; }                                                       \
    const CRuntimeClass className::class##className = {#className, &className::CreateObject,                           \
                                                       &baseClassName::class##baseClassName};                          \
    const CRuntimeClass* className::GetRuntimeClass() const { return &className::class##className; }

// The root of everything that takes messages: owns a message map and routes commands.
class CCmdTarget : public CObject {
public:
    // Looks the command up in this object's map; TRUE if a handler ran.
    virtual BOOL OnCmdMsg(UINT nID, int nCode);
    static const CRuntimeClass classCCmdTarget;

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;
    friend const AFX_MSGMAP_ENTRY* AfxFindMessageEntry(const CCmdTarget* target, UINT message, UINT code, UINT id);
};

// The first entry of the target's map chain that handles the message, or null.
const AFX_MSGMAP_ENTRY* AfxFindMessageEntry(const CCmdTarget* target, UINT message, UINT code, UINT id);
