// A process's memory goes back to the system when the last task using its address space
// ends: here a helper made with clone(CLONE_VM), so that the process itself ends first.
#include "core/process_exit.h"

#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>

namespace {

// The helper's stack, in the address space it keeps alive.
alignas(64) unsigned char g_helperStack[16 * 1024];

// Runs in the helper. It shares the thread pointer of the thread that made it, so it
// uses no C library state and no sanitizer runtime: system calls only.
__attribute__((no_sanitize("address", "undefined"))) int HoldAddressSpace(void* endSignal)
{
    const auto end = static_cast<unsigned>(reinterpret_cast<std::intptr_t>(endSignal));
    // Its copy of the process's file table would keep sockets and pipes open (the X
    // connection, a reader's pipe) until it ends. On a kernel without close_range they
    // stay open until then, which is slower but still right.
    if (end > 0)
        syscall(SYS_close_range, 0U, end - 1, 0U);
    syscall(SYS_close_range, end + 1, ~0U, 0U);
    // The pipe's other end is open in the process alone; the last of its threads to end
    // closes it, after each has let go of the address space. Should the read fail, the
    // helper ends first and the process takes back its memory itself.
    char byte;
    syscall(SYS_read, end, &byte, 1);
    return 0;
}

} // namespace

// Present in a build with the leak checker only.
extern "C" void __lsan_do_leak_check() __attribute__((weak));

namespace win32layer {

void ExitAheadOfReclaim(int status)
{
    std::fflush(nullptr);
    if (__lsan_do_leak_check)
        __lsan_do_leak_check();
    // The helper starts with this thread's signal mask and a copy of the process's
    // handlers, which must never run in it.
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, nullptr);
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) == 0) {
        // No exit signal: the process is ending and would not reap it; whoever it is
        // handed to on the process's end is sent SIGCHLD by the kernel as for any orphan.
        if (clone(&HoldAddressSpace, g_helperStack + sizeof g_helperStack, CLONE_VM,
                  reinterpret_cast<void*>(static_cast<std::intptr_t>(ends[0]))) > 0)
            close(ends[0]);
    }
    _exit(status);
}

} // namespace win32layer
