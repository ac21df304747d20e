// Waiting in tests: the event loop runs (posted messages, engine events, repaints) until
// a condition holds or the time is up. It sleeps between events instead of spinning, so
// the threads under test get the CPU.
#pragma once

#include <functional>

// False when the condition did not hold within the time.
bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 10000);
// Lets queued work run for a while.
void Pump(int ms = 50);
