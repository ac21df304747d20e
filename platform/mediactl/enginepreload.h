// Stands in for the media engine being installed and ready before the Media Player
// control first needs it. libmpv brings about 230 libraries, which took half of the
// program's start-up: MediaEngine's opening of it is started on a thread of its own once
// a pane has first been painted, so that the window comes up without it and it is open
// by the time a file is dropped (an engine made sooner waits for it:
// MediaEngine::LoadLibrary). std::thread and a Qt event filter and queued call.
#pragma once

class QWidget;

// Starts opening the engine's library once the widget has been painted for the first
// time, unless it has been started already.
void PreloadEngineAfterFirstPaint(QWidget* widget);
