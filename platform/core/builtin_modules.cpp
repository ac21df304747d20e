// Stands in for the system folder and the program files in it that the program loads
// resources from: the layer's built-in modules, each with the cursors it has. The
// hand in "winhlp32.exe" is the desktop's own pointing-hand cursor.
#include "core/icon.h"
#include "core/module.h"
#include "win32/winbase.h"
#include "win32/winuser.h"

#include <cstring>
#include <map>
#include <string>

namespace {

constexpr char kWindowsDirectory[] = "C:\\WINDOWS";

// The built-in modules by file name. Their handles live as long as the program.
std::map<std::string, HINSTANCE>& Modules()
{
    static std::map<std::string, HINSTANCE> modules = [] {
        auto help = std::make_unique<win32layer::Module>();
        win32layer::Icon hand{{}, win32layer::CursorShape::PointingHand, /*shared=*/true};
        help->cursors[106] = win32layer::AddHandle(std::make_unique<win32layer::Icon>(std::move(hand)));
        std::map<std::string, HINSTANCE> m;
        m["winhlp32.exe"] = win32layer::AddHandle(std::move(help));
        return m;
    }();
    return modules;
}

win32layer::Module* ModuleNamed(const std::string& fileName)
{
    auto it = Modules().find(fileName);
    return it == Modules().end() ? nullptr : win32layer::Lookup<win32layer::Module>(it->second);
}

std::string Lower(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// A built-in module that LoadLibraryA has handed out and FreeLibrary not taken back.
win32layer::Module* LoadedModule(HMODULE handle)
{
    win32layer::Module* module = win32layer::Lookup<win32layer::Module>(handle);
    return module && module->loads > 0 ? module : nullptr;
}

} // namespace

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
    win32layer::Module* module = ModuleNamed(name);
    if (!module || !module->present)
        return nullptr;
    ++module->loads;
    return Modules().at(name);
}

BOOL FreeLibrary(HMODULE handle)
{
    win32layer::Module* module = LoadedModule(handle);
    if (!module)
        return FALSE;
    --module->loads;
    return TRUE;
}

HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name)
{
    const win32layer::Module* module = LoadedModule(instance);
    if (!module || !IS_INTRESOURCE(name))
        return nullptr;
    auto it = module->cursors.find(static_cast<WORD>(reinterpret_cast<UINT_PTR>(name)));
    // A module's cursors live as long as the program, as shared resources do.
    return it == module->cursors.end() ? nullptr : it->second;
}
