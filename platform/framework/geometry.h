// Stands in for the framework's point and rectangle helpers.
#pragma once

#include "win32/wintypes.h"

// Adds constructors and helpers to POINT and RECT but no data members, so a CRect can be passed
// wherever a RECT* is taken.
class CPoint : public POINT {
public:
    CPoint()
        : POINT{0, 0}
    {
    }
    CPoint(int x, int y)
        : POINT{x, y}
    {
    }
};

class CRect : public RECT {
public:
    CRect()
        : RECT{0, 0, 0, 0}
    {
    }
    CRect(int l, int t, int r, int b)
        : RECT{l, t, r, b}
    {
    }
    // Not normalised: CRect(10, 20, 110, 50) is 100 wide, but swapped edges give -100.
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    operator RECT*() { return this; }
    operator const RECT*() const { return this; }
};
