// An empty main, linked against the program's libraries: how long the program takes from
// exec to main (the dynamic loader mapping and relocating its libraries, and their and
// the program's static constructors), and the CPU spent by then. Prints
// main_ms=... cpu_ms=..., run by startup_probe --until-exit.
#include "bench/startup_clock.h"

#include <sys/resource.h>

#include <cstdio>

int main()
{
    const double sinceStart = MsSinceProbeStart();
    if (sinceStart < 0)
        return 2;
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    const double cpuMs =
        (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    std::printf("main_ms=%.1f cpu_ms=%.1f\n", sinceStart, cpuMs);
    return 0;
}
