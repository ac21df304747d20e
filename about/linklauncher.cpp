// The link label's launcher: a click opens the address with the desktop's default
// handler; failing that, with the web page handler's command line from the registry;
// failing that too, the user hears and reads why.
#include "about/linklabel.h"

#include "win32/mbstring.h"
#include "win32/shellexecute.h"
#include "win32/winbase.h"

#include <cstring>
#include <string>

void CLinkLabel::OnLabelClicked()
{
    m_pointerInside = FALSE;
    HINSTANCE result = OpenLink(m_url, SW_SHOW);
    m_visited = reinterpret_cast<INT_PTR>(result) > 32;
    if (m_visited) {
        MarkVisited(TRUE);
    } else {
        MessageBeep(MB_ICONEXCLAMATION);
        ShowOpenFailure(static_cast<int>(reinterpret_cast<INT_PTR>(result)));
    }
}

HINSTANCE CLinkLabel::OpenLink(LPCTSTR url, int showCmd)
{
    HINSTANCE result = ShellExecuteA(nullptr, "open", url, nullptr, nullptr, showCmd);
    if (reinterpret_cast<UINT_PTR>(result) > 32)
        return result;

    // An entry id of at most MAX_PATH - 1 bytes and the command's key path fit.
    char key[2 * MAX_PATH];
    if (ReadKeyDefault(HKEY_CLASSES_ROOT, ".htm", key) != ERROR_SUCCESS)
        return result;
    std::strcat(key, "\\shell\\open\\command");
    if (ReadKeyDefault(HKEY_CLASSES_ROOT, key, key) != ERROR_SUCCESS)
        return result;

    // The address goes where the placeholder stood, unquoted, after a space.
    std::string command = key;
    const auto* text = reinterpret_cast<const unsigned char*>(command.c_str());
    const unsigned char* placeholder = _mbsstr(text, reinterpret_cast<const unsigned char*>("\"%1\""));
    if (!placeholder)
        placeholder = _mbsstr(text, reinterpret_cast<const unsigned char*>("%1"));
    if (placeholder)
        command.resize(static_cast<size_t>(placeholder - text));
    command += " ";
    command += url;
    return reinterpret_cast<HINSTANCE>(static_cast<UINT_PTR>(WinExec(command.c_str(), static_cast<UINT>(showCmd))));
}

LONG CLinkLabel::ReadKeyDefault(HKEY root, LPCTSTR path, LPTSTR out)
{
    HKEY key = nullptr;
    LONG result = RegOpenKeyExA(root, path, 0, KEY_QUERY_VALUE, &key);
    if (result != ERROR_SUCCESS)
        return result;
    char data[MAX_PATH];
    LONG size = MAX_PATH;
    // No value, a value that is not text, or one longer than the buffer: nothing read.
    result = RegQueryValueA(key, nullptr, data, &size);
    RegCloseKey(key);
    if (result != ERROR_SUCCESS)
        return result;
    std::strcpy(out, data);
    return ERROR_SUCCESS;
}

void CLinkLabel::ShowOpenFailure(int code)
{
    static const char* const kReasons[33] = {
        /* 0 */ "The operating system is out\nof memory or resources.",
        nullptr,
        /* 2 */ "The specified file was not found.",
        /* 3 */ "The specified path was not found.",
        nullptr,
        /* 5 */ "The operating system denied\naccess to the specified file.",
        nullptr,
        nullptr,
        /* 8 */ "There was not enough memory to complete the operation.",
        nullptr,
        nullptr,
        /* 11 */ "The .EXE file is invalid\n(non-Win32 .EXE or error in .EXE image).",
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        /* 26 */ "A sharing violation occurred. ",
        /* 27 */ "The filename association is\nincomplete or invalid.",
        /* 28 */ "The DDE transaction could not\nbe completed because the request timed out.",
        /* 29 */ "The DDE transaction failed.",
        /* 30 */ "The DDE transaction could not\nbe completed because other DDE transactions\nwere being processed.",
        /* 31 */ "There is no application associated\nwith the given filename extension.",
        /* 32 */ "The specified dynamic-link library was not found.",
    };
    CString reason;
    if (static_cast<unsigned>(code) < std::size(kReasons) && kReasons[code])
        reason = kReasons[code];
    else
        reason.Format("Unknown Error (%d) occurred.", code);
    CString text = CString("Unable to open hyperlink:\n\n") + reason;
    AfxMessageBox(text, MB_ICONEXCLAMATION);
}
