// Stands in for the framework's device-context classes, over the layer's HDC.
#pragma once

#include "win32/windows.h"

class CWnd;
class CFont;

class CDC {
public:
    HDC m_hDC = nullptr;

    static CDC* FromHandle(HDC dc);
    HDC GetSafeHdc() const { return m_hDC; }
    BOOL DrawIcon(int x, int y, HICON icon) { return ::DrawIcon(m_hDC, x, y, icon); }
    void FillRect(const RECT* rect, HBRUSH brush) { ::FillRect(m_hDC, rect, brush); }
    // Returns the font that was selected, as a temporary object.
    CFont* SelectObject(CFont* font);
    COLORREF SetTextColor(COLORREF color) { return ::SetTextColor(m_hDC, color); }
    int SetBkMode(int mode) { return ::SetBkMode(m_hDC, mode); }
    SIZE GetTextExtent(LPCTSTR text, int count) const
    {
        SIZE size{0, 0};
        ::GetTextExtentPoint32A(m_hDC, text, count, &size);
        return size;
    }
};

// Painting between BeginPaint and EndPaint, for the life of the object.
class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* wnd);
    ~CPaintDC();
    CPaintDC(const CPaintDC&) = delete;
    CPaintDC& operator=(const CPaintDC&) = delete;

    PAINTSTRUCT m_ps{};

private:
    HWND m_hWnd;
};
