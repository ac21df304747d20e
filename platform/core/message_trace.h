// A trace of the messages the layer delivers, for finding out what a window was told
// and in what order: with VIERRO_TRACE=messages (a comma-separated list of what to
// trace) each message is printed on stderr, by name, as it reaches its window
// procedure. No Qt.
#pragma once

#include "win32/wintypes.h"

#include <string>

// Whether a VIERRO_TRACE value asks for the messages: one of its comma-separated
// words is "messages". A null value asks for nothing.
bool TraceAsksForMessages(const char* value);

// One line of the trace, without its line break: the message's name, the window's
// handle and control id, wParam and lParam.
std::string MessageTraceLine(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Prints the message's line when the process was started with the trace on.
void TraceMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
