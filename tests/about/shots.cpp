/*
 * Grabs a window into an image, saves it as a PNG and counts pixels of a given colour in it. Shoot
 * converts to RGB32 so that every pixel is opaque and compares directly with a qRgb value. Both
 * counters clip the area to the image first, so an area wholly outside counts zero.
 */
#include "shots.h"

#include "qthost/host.h"

#include <QDir>
#include <QPixmap>

#include <algorithm>
#include <cmath>

QImage Shoot(HWND window, const char* name)
{
    QImage image = win32layer::WidgetOf(window)->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QDir().mkpath(VIERRO_ARTIFACTS_DIR);
    image.save(QString(VIERRO_ARTIFACTS_DIR) + "/" + name + ".png");
    return image;
}

int CountColour(const QImage& image, const QRect& area, COLORREF colour)
{
    QRgb wanted = qRgb(GetRValue(colour), GetGValue(colour), GetBValue(colour));
    int count = 0;
    QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (image.pixel(x, y) == wanted)
                ++count;
    return count;
}

int CountInk(const QImage& image, const QRect& area, COLORREF ink, COLORREF background)
{
    const double in[3] = {double(GetRValue(ink)), double(GetGValue(ink)), double(GetBValue(ink))};
    const double bg[3] = {double(GetRValue(background)), double(GetGValue(background)), double(GetBValue(background))};
    double span = 0;
    for (int c = 0; c < 3; ++c)
        span += (in[c] - bg[c]) * (in[c] - bg[c]);
    int count = 0;
    QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            QRgb p = image.pixel(x, y);
            const double px[3] = {double(qRed(p)), double(qGreen(p)), double(qBlue(p))};
            // How much ink the pixel has, and how far it is from that mix.
            double along = 0;
            for (int c = 0; c < 3; ++c)
                along += (px[c] - bg[c]) * (in[c] - bg[c]);
            // The pixel's place on the line from background (0) to ink (1). If the two colours are
            // equal there is no line, and nothing is counted.
            double alpha = span > 0 ? along / span : 0;
            double off = 0;
            for (int c = 0; c < 3; ++c) {
                double mixed = bg[c] + alpha * (in[c] - bg[c]);
                off = std::max(off, std::abs(px[c] - mixed));
            }
            // For black on white, grey 128 has alpha 127 / 255, about 0.5, and counts; grey 200
            // has about 0.22 and does not. Pure red has alpha 0.67 but lies 170 off the mix, so it
            // is refused.
            if (alpha >= 0.33 && alpha <= 1.05 && off <= 12)
                ++count;
        }
    return count;
}
