// Pictures of windows for the tests: a window grabbed as Qt paints it (any platform,
// offscreen included), saved as a PNG under the build tree's artifacts folder.
#pragma once

#include "win32/wintypes.h"

#include <QImage>
#include <QRect>

QImage Shoot(HWND window, const char* name);
// The number of the area's pixels that are exactly the colour.
int CountColour(const QImage& image, const QRect& area, COLORREF colour);
// The number of the area's pixels drawn in the ink over the background: the ink's
// colour, or (where text is smoothed) a mix of at least a third ink with the background.
int CountInk(const QImage& image, const QRect& area, COLORREF ink, COLORREF background);
