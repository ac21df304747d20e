// Stands in for the framework's string class: 8-bit text (UTF-8 here) that converts to
// a C string where the Win32 calls want one.
#pragma once

#include "win32/wintypes.h"

#include <string>

class CString {
public:
    CString() = default;
    CString(LPCTSTR text)
        : m_text(text ? text : "")
    {
    }
    CString(std::string text)
        : m_text(std::move(text))
    {
    }

    // Loads a string from the program's string table; an absent string is empty.
    BOOL LoadString(UINT id);
    void Format(LPCTSTR format, ...);

    BOOL IsEmpty() const { return m_text.empty(); }
    int GetLength() const { return static_cast<int>(m_text.size()); }
    operator LPCTSTR() const { return m_text.c_str(); }
    const std::string& str() const { return m_text; }

    friend CString operator+(const CString& a, const CString& b) { return CString(a.m_text + b.m_text); }
    friend bool operator==(const CString& a, const CString& b) { return a.m_text == b.m_text; }

private:
    std::string m_text;
};
