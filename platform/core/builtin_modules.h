// Stands in for the system's program files that the program loads resources from: the
// layer's built-in modules, found by LoadLibraryA under the system folder's name.
// "winhlp32.exe" has cursor 106, the desktop's pointing hand. For platform code and
// tests only: tests can take a module away to try what happens without it.
#pragma once

namespace win32layer {

// Takes the built-in module with the file name (e.g. "winhlp32.exe") away, or brings
// it back; LoadLibraryA then fails or finds it again.
void SetBuiltinModulePresent(const char* fileName, bool present);

} // namespace win32layer
