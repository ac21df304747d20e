// The time since startup_probe started this program, from the start it passes in
// STARTUP_PROBE_START_NS (CLOCK_MONOTONIC, nanoseconds); negative when there is none.
#pragma once

#include <time.h>

#include <cstdlib>

inline double MsSinceProbeStart()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    const char* start = std::getenv("STARTUP_PROBE_START_NS");
    if (!start)
        return -1;
    return (now.tv_sec * 1'000'000'000LL + now.tv_nsec - std::atoll(start)) / 1e6;
}
