// Stands in for gdi32's object calls: fonts made from a LOGFONTA (a QFont), the stock
// objects, selecting a font into a device context and deleting what was made. Every
// HFONT__ registers itself, so a handle of another kind is told apart from a font.
// Uses QFont and QFontDatabase (the desktop's general font for the stock fonts).
#include "win32/host.h"

#include <QFontDatabase>
#include <QPainter>

#include <cstring>
#include <set>

namespace {

std::set<const void*>& LiveFonts()
{
    static std::set<const void*> fonts;
    return fonts;
}

// The fonts CreateFontIndirectA made: only these does DeleteObject delete.
std::set<const void*>& CreatedFonts()
{
    static std::set<const void*> fonts;
    return fonts;
}

bool IsFont(HGDIOBJ object) { return object && LiveFonts().count(object); }

// The desktop's general font at the size the original platform's stock font has.
HFONT StockFont(int pixelSize)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(pixelSize);
    return new HFONT__(font);
}

// A face name copied whole characters at a time, so that a long UTF-8 name is not cut
// inside a character.
void CopyFaceName(const QString& family, char (&out)[LF_FACESIZE])
{
    QByteArray utf8 = family.toUtf8();
    size_t n = std::min(static_cast<size_t>(utf8.size()), static_cast<size_t>(LF_FACESIZE - 1));
    while (n > 0 && n < static_cast<size_t>(utf8.size()) && (static_cast<unsigned char>(utf8[n]) & 0xC0) == 0x80)
        --n;
    std::memcpy(out, utf8.constData(), n);
    out[n] = '\0';
}

} // namespace

HFONT__::HFONT__(QFont f)
    : font(std::move(f))
{
    LiveFonts().insert(this);
}

HFONT__::~HFONT__() { LiveFonts().erase(this); }

HFONT CreateFontIndirectA(const LOGFONTA* logFont)
{
    if (!logFont)
        return nullptr;
    char face[LF_FACESIZE + 1] = {};
    std::memcpy(face, logFont->lfFaceName, LF_FACESIZE);
    QFont font(QString::fromUtf8(face));
    // Character height and cell height are both taken as the pixel size.
    if (logFont->lfHeight != 0)
        font.setPixelSize(std::abs(logFont->lfHeight));
    if (logFont->lfWeight > 0)
        font.setWeight(static_cast<QFont::Weight>(std::clamp<LONG>(logFont->lfWeight, 1, 1000)));
    font.setItalic(logFont->lfItalic != 0);
    font.setUnderline(logFont->lfUnderline != 0);
    font.setStrikeOut(logFont->lfStrikeOut != 0);
    auto* created = new HFONT__(font);
    CreatedFonts().insert(created);
    return created;
}

int GetObjectA(HGDIOBJ object, int size, void* buffer)
{
    if (!IsFont(object))
        return 0;
    if (!buffer)
        return static_cast<int>(sizeof(LOGFONTA));
    if (size < static_cast<int>(sizeof(LOGFONTA)))
        return 0;
    const QFont& font = static_cast<HFONT>(object)->font;
    LOGFONTA logFont{};
    int pixels = font.pixelSize() > 0 ? font.pixelSize() : qRound(font.pointSizeF() * 96.0 / 72.0);
    logFont.lfHeight = -pixels;
    logFont.lfWeight = font.weight();
    logFont.lfItalic = font.italic() ? 1 : 0;
    logFont.lfUnderline = font.underline() ? 1 : 0;
    logFont.lfStrikeOut = font.strikeOut() ? 1 : 0;
    logFont.lfCharSet = 1; // DEFAULT_CHARSET
    CopyFaceName(font.family(), logFont.lfFaceName);
    std::memcpy(buffer, &logFont, sizeof logFont);
    return static_cast<int>(sizeof logFont);
}

BOOL DeleteObject(HGDIOBJ object)
{
    if (!object || !CreatedFonts().erase(object))
        return FALSE;
    delete static_cast<HFONT>(object);
    return TRUE;
}

HGDIOBJ GetStockObject(int index)
{
    switch (index) {
    case NULL_BRUSH: {
        static HBRUSH__ nullBrush{QColor(), true};
        return &nullBrush;
    }
    case DEFAULT_GUI_FONT: {
        static HFONT guiFont = StockFont(11); // 8 points
        return guiFont;
    }
    case ANSI_VAR_FONT: {
        static HFONT varFont = StockFont(13); // 10 points
        return varFont;
    }
    default:
        return nullptr;
    }
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object)
{
    if (!dc || !IsFont(object))
        return nullptr;
    HFONT old = dc->font;
    dc->font = static_cast<HFONT>(object);
    if (dc->painter)
        dc->painter->setFont(dc->font->font);
    return old;
}
