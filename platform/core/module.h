// Modules as a handle kind: the program file's, whose resources res/ registers, and the
// layer's built-in ones (the system's program files that the program loads cursors
// from). GetModuleHandleA, LoadLibraryA and the resource calls find them through the
// handle table, so a stale or foreign module handle finds nothing. Plain C++; platform
// code only.
#pragma once

#include "core/handle_table.h"
#include "win32/resources.h"

#include <map>

namespace win32layer {

struct Module {
    using Handle = HINSTANCE;
    static constexpr HandleKind kKind = HandleKind::Module;
    const ResourceModule* resources = nullptr; // none in a built-in module
    std::map<WORD, HCURSOR> cursors;
    bool present = true; // a test may take a built-in module away
    int loads = 0;
};

// The program file's module: what GetModuleHandleA(nullptr) returns.
HINSTANCE ProgramModule();

} // namespace win32layer
