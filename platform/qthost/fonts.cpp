// Fonts' Qt half: a QFont made from a LOGFONTA, or the desktop's general font
// (QFontDatabase) for the stock fonts, and the LOGFONTA that describes it.
#include "qthost/host.h"

#include <QFontDatabase>

#include <algorithm>
#include <cstring>

using namespace win32layer;

namespace {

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

namespace win32layer {

LOGFONTA QtFont::Description() const
{
    LOGFONTA logFont{};
    int pixels = font.pixelSize() > 0 ? font.pixelSize() : qRound(font.pointSizeF() * 96.0 / 72.0);
    logFont.lfHeight = -pixels;
    logFont.lfWeight = font.weight();
    logFont.lfItalic = font.italic() ? 1 : 0;
    logFont.lfUnderline = font.underline() ? 1 : 0;
    logFont.lfStrikeOut = font.strikeOut() ? 1 : 0;
    logFont.lfCharSet = 1; // DEFAULT_CHARSET
    CopyFaceName(font.family(), logFont.lfFaceName);
    return logFont;
}

std::unique_ptr<HostFont> MakeQtFont(const LOGFONTA& logFont)
{
    char face[LF_FACESIZE + 1] = {};
    std::memcpy(face, logFont.lfFaceName, LF_FACESIZE);
    QFont font(QString::fromUtf8(face));
    // Character height and cell height are both taken as the pixel size.
    if (logFont.lfHeight != 0)
        font.setPixelSize(std::abs(logFont.lfHeight));
    if (logFont.lfWeight > 0)
        font.setWeight(static_cast<QFont::Weight>(std::clamp<LONG>(logFont.lfWeight, 1, 1000)));
    font.setItalic(logFont.lfItalic != 0);
    font.setUnderline(logFont.lfUnderline != 0);
    font.setStrikeOut(logFont.lfStrikeOut != 0);
    return std::make_unique<QtFont>(font);
}

std::unique_ptr<HostFont> DesktopQtFont(int pixelSize)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(pixelSize);
    return std::make_unique<QtFont>(font);
}

const QFont* QFontOf(HFONT font)
{
    const Font* found = Lookup<Font>(font);
    return found ? &static_cast<const QtFont*>(found->host.get())->font : nullptr;
}

} // namespace win32layer
