// Stands in for gdi32's object calls: fonts made from a LOGFONTA (a QFont), the stock
// objects, selecting a font into a device context and deleting what was made. The
// handle table tells a font from a handle of another kind. Uses QFont and
// QFontDatabase (the desktop's general font for the stock fonts).
#include "qthost/host.h"

#include <QFontDatabase>
#include <QPainter>

#include <cstring>

using namespace win32layer;

namespace {

// The desktop's general font at the size the original platform's stock font has.
HFONT StockFont(int pixelSize)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(pixelSize);
    return AddHandle(std::make_unique<Font>(Font{font}));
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
    return AddHandle(std::make_unique<Font>(Font{font, /*deletable=*/true}));
}

int GetObjectA(HGDIOBJ object, int size, void* buffer)
{
    const Font* found = Lookup<Font>(object);
    if (!found)
        return 0;
    if (!buffer)
        return static_cast<int>(sizeof(LOGFONTA));
    if (size < static_cast<int>(sizeof(LOGFONTA)))
        return 0;
    const QFont& font = found->font;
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
    const Font* font = Lookup<Font>(object);
    if (!font || !font->deletable)
        return FALSE;
    RemoveHandle<Font>(object);
    return TRUE;
}

HGDIOBJ GetStockObject(int index)
{
    switch (index) {
    case NULL_BRUSH: {
        static HBRUSH nullBrush = AddHandle(std::make_unique<Brush>(Brush{QColor(), true}));
        return nullBrush;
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
    DeviceContext* context = Lookup<DeviceContext>(dc);
    const Font* font = Lookup<Font>(object);
    if (!context || !font)
        return nullptr;
    HFONT old = context->font;
    context->font = static_cast<HFONT>(object);
    context->painter->setFont(font->font);
    return old;
}
