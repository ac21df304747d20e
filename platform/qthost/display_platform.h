// Which of Qt's platforms the windows go on, chosen from the session's displays before
// Qt starts, and what the native Wayland one cannot do. Plain getenv; no Qt.
#pragma once

#include <string>

// The platform to ask Qt for ("xcb", "wayland"), or empty to leave the choice to Qt:
// the user named one in QT_QPA_PLATFORM, or there is no Wayland display.
std::string ChooseDisplayPlatform();

// On the native Wayland platform, says in one line on stderr what the compositor does
// not let a program do there; on any other, nothing.
void ReportDisplayLimits(const char* program, const std::string& platform);
