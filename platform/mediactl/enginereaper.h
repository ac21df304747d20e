// Stands in for the Media Player control's teardown: destroying a playing engine takes
// about 160 ms, so each one is destroyed on a thread of its own and closing several
// panes stays quick. At exit the process does not wait for them.
// std::thread.
#pragma once

#include <memory>

class MediaEngine;

// The engine's render thread must already be stopped and its callbacks cleared.
void ReapMediaEngine(std::unique_ptr<MediaEngine> engine);
