// The program's module and the resources found through a module handle.
#include "core/module.h"

namespace win32layer {

HINSTANCE ProgramModule()
{
    // Made once and never freed: the program file's module lasts as long as the program.
    static const HINSTANCE module = AddHandle(std::make_unique<Module>());
    return module;
}

} // namespace win32layer

void RegisterProgramResources(const ResourceModule* module)
{
    win32layer::Lookup<win32layer::Module>(win32layer::ProgramModule())->resources = module;
}

HINSTANCE GetModuleHandleA(LPCSTR name) { return name ? nullptr : win32layer::ProgramModule(); }

const ResourceModule* ResourcesOf(HINSTANCE instance)
{
    const win32layer::Module* module =
        win32layer::Lookup<win32layer::Module>(instance ? instance : win32layer::ProgramModule());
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
