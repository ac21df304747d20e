// Icons' pixels (core/icon.h) as the QImages that Qt draws and shows.
#include "qthost/host.h"

#include <algorithm>

namespace win32layer {

QImage QImageOf(const IconImage& icon)
{
    if (icon.IsNull())
        return {};
    QImage image(icon.width, icon.height, QImage::Format_ARGB32);
    for (int y = 0; y < icon.height; ++y)
        std::copy_n(icon.pixels.begin() + static_cast<std::ptrdiff_t>(y) * icon.width, icon.width,
                    reinterpret_cast<QRgb*>(image.scanLine(y)));
    return image;
}

} // namespace win32layer
