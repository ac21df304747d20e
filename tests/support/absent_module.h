// Takes one of the layer's built-in modules (the system's program files the program
// loads cursors from) away for as long as it lives: LoadLibraryA fails to find it, as
// on a system without that file, and finds it again afterwards.
#pragma once

#include "core/module.h"
#include "win32/winbase.h"

class AbsentModule {
public:
    explicit AbsentModule(const char* fileName)
        : m_handle(LoadLibraryA(fileName))
    {
        FreeLibrary(m_handle);
        SetPresent(false);
    }
    ~AbsentModule() { SetPresent(true); }
    AbsentModule(const AbsentModule&) = delete;
    AbsentModule& operator=(const AbsentModule&) = delete;

private:
    // A built-in module's handle lives as long as the program.
    void SetPresent(bool present)
    {
        if (win32layer::Module* module = win32layer::Lookup<win32layer::Module>(m_handle))
            module->present = present;
    }

    HMODULE m_handle;
};
