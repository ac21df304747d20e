// Ending a process that holds much memory without waiting for the system to take it back
// (Linux's clone; no Qt).
#pragma once

namespace win32layer {

// Ends the process with the given status at once: its streams are flushed and, in a
// sanitizer build, the leak checker looks, as at exit, but no exit handler or static
// object's destructor runs. The kernel's return of the process's memory, page by page
// (some 0.2 ms a MB: 150 ms for four 2160p engines' pictures), is left to a helper
// process that shares the address space, holds none of the process's files and ends as
// soon as the last of the process's threads has. Whoever waits for the process sees it
// end before that work; the memory is back a moment later.
[[noreturn]] void ExitAheadOfReclaim(int status);

} // namespace win32layer
