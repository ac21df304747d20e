// Stands in for the registry, read only: HKEY_CLASSES_ROOT as a view of the desktop's
// MIME associations. ".htm" and ".html" name the desktop entry of the default handler
// of text/html; "<entry id>\shell\open\command" holds that entry's command line in the
// original form ("%1" where the address goes). Nothing can be written. Plain C++
// declarations; the host behind them, on GIO, is in registry.cpp.
#pragma once

#include "win32/winerror.h"
#include "win32/wintypes.h"

struct HKEY__;
using HKEY = HKEY__*;
using PHKEY = HKEY*;
using REGSAM = DWORD;

inline const HKEY HKEY_CLASSES_ROOT = reinterpret_cast<HKEY>(static_cast<UINT_PTR>(0x80000000));

enum : REGSAM { KEY_QUERY_VALUE = 0x0001 };

LONG RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD options, REGSAM desired, PHKEY result);
// The default value of the key's subkey (or of the key itself, with no subkey name).
// The size is in bytes with the terminating zero; with a null buffer only the size is
// told. A key without a default value gives ERROR_FILE_NOT_FOUND, a buffer too small
// ERROR_MORE_DATA and the size needed.
LONG RegQueryValueA(HKEY key, LPCSTR subKey, LPSTR data, LONG* dataSize);
LONG RegCloseKey(HKEY key);
