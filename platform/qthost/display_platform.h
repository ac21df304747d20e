// Which of Qt's platforms the windows go on, chosen from the session's displays before
// Qt starts, what the native Wayland one cannot do, and the scale settings Qt would
// take from the environment. Plain getenv; no Qt.
#pragma once

#include <string>

// The platform to ask Qt for ("xcb", "wayland"), or empty to leave the choice to Qt:
// the user named one in QT_QPA_PLATFORM, or there is no Wayland display.
std::string ChooseDisplayPlatform();

// On the native Wayland platform, says in one line on stderr what the compositor does
// not let a program do there; on any other, nothing.
void ReportDisplayLimits(const char* program, const std::string& platform);

// What is wrong with the scale Qt would show the windows at, as QT_SCALE_FACTOR and
// QT_SCREEN_SCALE_FACTORS give it, or empty when nothing is: each must be a number
// from 0.25 to 8. Qt takes any number there, and at a scale that is no number it never
// shows the window, at a thousand it asks for gigabytes.
std::string ScaleSettingsProblem();
