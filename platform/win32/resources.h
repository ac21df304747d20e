// Stands in for the resources linked into the program file and the module handles that
// find them. The program's res/ registers its tables here; built-in modules (see
// builtin_modules.cpp) have their own.
#pragma once

#include "win32/dlgtemplate.h"
#include "win32/wintypes.h"
#include "win32/winuser.h"

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

struct ResourceModule {
    std::map<WORD, DialogTemplate> dialogs;
    std::map<WORD, std::vector<DialogInitEntry>> dialogInit;
    std::map<UINT, std::string> strings;
    // Icon groups in the .ico file layout: directory, then the images.
    std::map<WORD, std::span<const std::uint8_t>> iconGroups;
    std::map<WORD, std::vector<ACCEL>> accelerators;
};

// The program's module: what GetModuleHandleA(nullptr) and AfxGetResourceHandle return.
void RegisterProgramResources(const ResourceModule* module);
HINSTANCE GetModuleHandleA(LPCSTR name);
const ResourceModule* ResourcesOf(HINSTANCE instance);

const DialogTemplate* FindDialogTemplate(HINSTANCE instance, WORD id);
const std::vector<DialogInitEntry>* FindDialogInit(HINSTANCE instance, WORD id);
