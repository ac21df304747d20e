// The program's resources: dialog templates with the panes' saved states, the main
// window's keys, the string table and the icon group. Registered with the platform layer
// at start, as the resources of the program file.
#pragma once

#include "win32/resources.h"

#include <cstdint>
#include <span>

DialogTemplate MainDialogTemplate();
DialogTemplate AboutDialogTemplate();
// The four panes' saved states in the main template's dialog-initialisation data.
std::vector<DialogInitEntry> MainDialogInit();
std::span<const std::uint8_t> MainIconGroup();
std::vector<ACCEL> MainAccelerators();

const ResourceModule& ProgramResources();
