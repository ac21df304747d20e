// Stands in for the framework's GDI object classes: a C++ object that owns a GDI
// handle and deletes it when it goes, and the font class over it.
#pragma once

#include "win32/windows.h"

class CGdiObject {
public:
    CGdiObject() = default;
    virtual ~CGdiObject();
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;

    HGDIOBJ m_hObject = nullptr;

    BOOL Attach(HGDIOBJ object);
    HGDIOBJ Detach();
    BOOL DeleteObject();
};

class CFont : public CGdiObject {
public:
    // A wrapper for a handle the program does not own, for the length of the message.
    static CFont* FromHandle(HFONT font);
    BOOL CreateFontIndirect(const LOGFONT* logFont);
    operator HFONT() const { return static_cast<HFONT>(m_hObject); }
};
