// Makes a test's own resource module the program's while the object lives, and puts
// back the one before: the platform's tests link no program resources.
#pragma once

#include "win32/resources.h"

class ScopedProgramResources {
public:
    // The module must outlive the object.
    explicit ScopedProgramResources(const ResourceModule& module)
        : m_previous(ResourcesOf(GetModuleHandleA(nullptr)))
    {
        RegisterProgramResources(&module);
    }
    ~ScopedProgramResources() { RegisterProgramResources(m_previous); }
    ScopedProgramResources(const ScopedProgramResources&) = delete;
    ScopedProgramResources& operator=(const ScopedProgramResources&) = delete;

private:
    const ResourceModule* m_previous;
};
