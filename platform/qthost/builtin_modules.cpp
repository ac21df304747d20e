// Stands in for the system folder and the program files in it that the program loads
// resources from: the layer's built-in modules, each with the cursors it has. The
// hand in "winhlp32.exe" is the desktop's pointing-hand cursor (Qt::PointingHandCursor).
#include "qthost/builtin_modules.h"
#include "qthost/host.h"
#include "win32/winbase.h"

#include <cstring>
#include <map>
#include <string>

namespace {

constexpr char kWindowsDirectory[] = "C:\\WINDOWS";

struct BuiltinModule {
    // First, as in the program's module, so that the resource calls find no resources
    // in a built-in module's handle.
    const void* resources = nullptr;
    std::string fileName;
    std::map<WORD, HCURSOR> cursors;
    bool present = true;
    int loads = 0;
};

std::map<std::string, BuiltinModule>& Modules()
{
    static std::map<std::string, BuiltinModule> modules = [] {
        std::map<std::string, BuiltinModule> m;
        BuiltinModule& help = m["winhlp32.exe"];
        help.fileName = "winhlp32.exe";
        win32host::Icon hand{QImage(), true, Qt::PointingHandCursor, /*shared=*/true};
        help.cursors[106] = win32host::AddHandle(std::make_unique<win32host::Icon>(std::move(hand)));
        return m;
    }();
    return modules;
}

std::string Lower(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

BuiltinModule* LoadedModule(HMODULE handle)
{
    for (auto& [name, module] : Modules())
        if (reinterpret_cast<HMODULE>(&module) == handle && module.loads > 0)
            return &module;
    return nullptr;
}

} // namespace

namespace win32host {

void SetBuiltinModulePresent(const char* fileName, bool present)
{
    auto it = Modules().find(Lower(fileName ? fileName : ""));
    if (it != Modules().end())
        it->second.present = present;
}

} // namespace win32host

UINT GetWindowsDirectoryA(LPSTR buffer, UINT size)
{
    constexpr UINT length = sizeof kWindowsDirectory - 1;
    if (!buffer || size <= length)
        return length + 1;
    std::memcpy(buffer, kWindowsDirectory, length + 1);
    return length;
}

HMODULE LoadLibraryA(LPCSTR fileName)
{
    std::string name = Lower(fileName ? fileName : "");
    // The full name under the system folder, or the file name alone (found there).
    std::string folder = Lower(kWindowsDirectory) + "\\";
    if (name.starts_with(folder))
        name.erase(0, folder.size());
    auto it = Modules().find(name);
    if (it == Modules().end() || !it->second.present)
        return nullptr;
    ++it->second.loads;
    return reinterpret_cast<HMODULE>(&it->second);
}

BOOL FreeLibrary(HMODULE handle)
{
    BuiltinModule* module = LoadedModule(handle);
    if (!module)
        return FALSE;
    --module->loads;
    return TRUE;
}

HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name)
{
    BuiltinModule* module = LoadedModule(instance);
    if (!module || !IS_INTRESOURCE(name))
        return nullptr;
    auto it = module->cursors.find(static_cast<WORD>(reinterpret_cast<UINT_PTR>(name)));
    // A module's cursors live as long as the program, as shared resources do.
    return it == module->cursors.end() ? nullptr : it->second;
}
