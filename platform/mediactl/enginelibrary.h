// Stands in for the media engine being there when the Media Player control first needs
// it. libmpv brings about 230 libraries, which took half of the program's start-up: it
// is opened on a thread of its own once a pane has first been painted, so that the
// window comes up without it and it is ready by the time a file is dropped. A control
// that needs it sooner waits for it, the rest of the program's messages held meanwhile.
// std::thread, a Qt event filter and queued calls; the opening itself is MediaEngine's.
#pragma once

#include <chrono>
#include <string>

class QWidget;

// Starts opening the engine's library once the widget has been painted for the first
// time, unless it has been started already.
void LoadEngineLibraryAfterFirstPaint(QWidget* widget);

// Starts opening the library if need be and waits until it is open or the deadline has
// passed; on failure says why.
bool WaitForEngineLibrary(std::chrono::steady_clock::time_point deadline, std::string* error);
