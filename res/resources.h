// The program's resources: dialog templates with the panes' saved states, the main
// window's keys, the string table, the icon group and the version block. Registered with the platform layer at
// start, as the resources of the program file.
#pragma once

#include "win32/resources.h"

#include <cstdint>
#include <span>
#include <string>

DialogTemplate MainDialogTemplate();
DialogTemplate AboutDialogTemplate();
// The four panes' saved states in the main template's dialog-initialisation data.
std::vector<DialogInitEntry> MainDialogInit();
std::span<const std::uint8_t> MainIconGroup();
std::vector<ACCEL> MainAccelerators();

struct VersionBlock {
    WORD fileVersion[4];
    WORD productVersion[4];
    DWORD fileFlagsMask;
    DWORD fileFlags;
    DWORD fileOS;
    DWORD fileType;
    DWORD fileSubtype;
    std::string stringBlock;
    std::vector<std::pair<std::string, std::string>> strings;
    WORD translationLanguage;
    WORD translationCodePage;
};

const VersionBlock& ProgramVersion();
const ResourceModule& ProgramResources();
