// The program's module and the resources found through a module handle.
#include "core/module.h"

namespace win32host {

HINSTANCE ProgramModule()
{
    // Made once and never freed: the program file's module lasts as long as the program.
    static const HINSTANCE module = AddHandle(std::make_unique<Module>());
    return module;
}

} // namespace win32host

void RegisterProgramResources(const ResourceModule* module)
{
    win32host::Lookup<win32host::Module>(win32host::ProgramModule())->resources = module;
}

HINSTANCE GetModuleHandleA(LPCSTR name) { return name ? nullptr : win32host::ProgramModule(); }

const ResourceModule* ResourcesOf(HINSTANCE instance)
{
    const win32host::Module* module =
        win32host::Lookup<win32host::Module>(instance ? instance : win32host::ProgramModule());
    return module ? module->resources : nullptr;
}

const DialogTemplate* FindDialogTemplate(HINSTANCE instance, WORD id)
{
    const ResourceModule* module = ResourcesOf(instance);
    if (!module)
        return nullptr;
    auto it = module->dialogs.find(id);
    return it == module->dialogs.end() ? nullptr : &it->second;
}

const std::vector<DialogInitEntry>* FindDialogInit(HINSTANCE instance, WORD id)
{
    const ResourceModule* module = ResourcesOf(instance);
    if (!module)
        return nullptr;
    auto it = module->dialogInit.find(id);
    return it == module->dialogInit.end() ? nullptr : &it->second;
}
