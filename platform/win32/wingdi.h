// Stands in for the gdi32 subset: device contexts for painting, brushes and fills, and
// fonts. Plain C++ declarations; the core keeps the objects (core/gdi.cpp,
// gdiobjects.cpp) and the host draws them.
#pragma once

#include "win32/wintypes.h"

struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
};

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint);
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint);
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
HBRUSH GetSysColorBrush(int index);

// Fonts, as their logical description.
constexpr int LF_FACESIZE = 32;
struct LOGFONTA {
    LONG lfHeight; // negative: the character height in pixels
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight; // 0 for the default, 400 normal, 700 bold
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    char lfFaceName[LF_FACESIZE]; // UTF-8
};
static_assert(sizeof(LOGFONTA) == 60, "LOGFONTA has the original platform's layout");
using LOGFONT = LOGFONTA;

enum : int { NULL_BRUSH = 5, ANSI_VAR_FONT = 12, DEFAULT_GUI_FONT = 17 };
enum : int { TRANSPARENT = 1, OPAQUE = 2 };

HFONT CreateFontIndirectA(const LOGFONTA* logFont);
// Fills a LOGFONTA for a font; returns the bytes written, 0 for anything else.
int GetObjectA(HGDIOBJ object, int size, void* buffer);
// Deletes a font made by CreateFontIndirectA; stock objects and others stay.
BOOL DeleteObject(HGDIOBJ object);
HGDIOBJ GetStockObject(int index);
// Selects a font into the device context and returns the one it had.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);

COLORREF SetTextColor(HDC dc, COLORREF color);
int SetBkMode(HDC dc, int mode);
// The extent of the text as one line in the device context's font; the text is UTF-8.
BOOL GetTextExtentPoint32A(HDC dc, LPCSTR text, int length, SIZE* size);
