/*
 * Replaces a string's text from the program's string table or from printf-style arguments, leaving
 * it empty on failure.
 */
#include "framework/cstring.h"

#include "win32/windows.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

BOOL CString::LoadString(UINT id)
{
    if (const ResourceModule* module = ResourcesOf(GetModuleHandleA(nullptr))) {
        auto it = module->strings.find(id);
        if (it != module->strings.end()) {
            m_text = it->second;
            return TRUE;
        }
    }
    m_text.clear();
    return FALSE;
}

void CString::Format(LPCTSTR format, ...)
{
    va_list args;
    va_start(args, format);
    va_list copy;
    // Measuring uses up an argument list, so it gets a copy and args stays fresh for the writing
    // pass.
    va_copy(copy, args);
    int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (length < 0) {
        m_text.clear();
    } else {
        // The measured length omits the terminating null: 42 under "%d" measures 2 and needs 3
        // bytes.
        std::vector<char> buffer(static_cast<size_t>(length) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, args);
        m_text.assign(buffer.data(), static_cast<size_t>(length));
    }
    va_end(args);
}
