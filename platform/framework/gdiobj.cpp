// The GDI object classes, and a device context's font selection that hands back the
// old font as a temporary CFont.
#include "framework/afxwin.h"
#include "framework/temporarymap.h"

CGdiObject::~CGdiObject() { DeleteObject(); }

BOOL CGdiObject::Attach(HGDIOBJ object)
{
    if (!object || m_hObject)
        return FALSE;
    m_hObject = object;
    return TRUE;
}

HGDIOBJ CGdiObject::Detach()
{
    HGDIOBJ object = m_hObject;
    m_hObject = nullptr;
    return object;
}

BOOL CGdiObject::DeleteObject()
{
    if (!m_hObject)
        return FALSE;
    return ::DeleteObject(Detach());
}

CFont* CFont::FromHandle(HFONT font)
{
    // Temporary wrappers never own their handles: each is detached before it goes.
    static CTemporaryMap<HFONT, CFont> wrappers([](CFont& wrapper, HFONT handle) { wrapper.Attach(handle); },
                                                [](CFont& wrapper) { wrapper.Detach(); });
    return wrappers.FromHandle(font);
}

BOOL CFont::CreateFontIndirect(const LOGFONT* logFont)
{
    if (m_hObject)
        return FALSE;
    return Attach(::CreateFontIndirectA(logFont));
}

CFont* CDC::SelectObject(CFont* font)
{
    HGDIOBJ old = ::SelectObject(m_hDC, font ? font->m_hObject : nullptr);
    return CFont::FromHandle(static_cast<HFONT>(old));
}
