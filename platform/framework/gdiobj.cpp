// The GDI object classes, and a device context's font selection that hands back the
// old font as a temporary CFont.
#include "framework/afxwin.h"

#include <QCoreApplication>

#include <map>
#include <memory>

namespace {

// Temporary wrappers never own their handles: they are detached before they go, once
// the queue is idle again.
struct TemporaryFonts {
    std::map<HFONT, std::unique_ptr<CFont>> wrappers;
    ~TemporaryFonts() { Clear(); }
    void Clear()
    {
        for (auto& [font, wrapper] : wrappers)
            wrapper->Detach();
        wrappers.clear();
    }
};

TemporaryFonts& Temporaries()
{
    static TemporaryFonts temporaries;
    return temporaries;
}

} // namespace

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
    if (!font)
        return nullptr;
    std::unique_ptr<CFont>& wrapper = Temporaries().wrappers[font];
    if (!wrapper) {
        if (Temporaries().wrappers.size() == 1)
            QMetaObject::invokeMethod(qApp, [] { Temporaries().Clear(); }, Qt::QueuedConnection);
        wrapper = std::make_unique<CFont>();
        wrapper->Attach(font);
    }
    return wrapper.get();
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
