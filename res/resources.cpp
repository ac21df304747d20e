// The program's resource module, registered before anything runs.
#include "res/resources.h"

#include "res/build_settings.h"
#include "res/resource.h"
#include "win32/mediaplayer.h"

#include <string>
#include <utility>
#include <vector>

std::vector<DialogInitEntry> MainDialogInit()
{
    // As the template's controls were saved: transport strip and status line on, sizing
    // to the content off. The program switches what it does not want at start.
    MediaPlayerState state;
    state.extentCx = 5927;
    state.extentCy = 4498;
    state.autoSize = false;
    state.showControls = true;
    state.showPositionControls = true;
    state.showDisplay = false;
    state.showStatusBar = true;
    state.mute = false;
    std::vector<std::uint8_t> block = EncodeMediaPlayerState(state);
    std::vector<DialogInitEntry> entries;
    for (WORD id : {IDC_PANE0, IDC_PANE1, IDC_PANE2, IDC_PANE3})
        entries.push_back({id, WM_OCC_LOADFROMSTREAM, block});
    return entries;
}

namespace {
// Kept though unread: the About box has its own text, and a desktop shows the project version this takes too.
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

const VersionBlock kProgramVersion = {
    .fileVersion = {VIERRO_VERSION_NUMBERS},
    .productVersion = {VIERRO_VERSION_NUMBERS},
    .fileFlagsMask = 0x3F,
    .fileFlags = 0,
    .fileOS = 0x4,   // VOS__WINDOWS32
    .fileType = 0x1, // VFT_APP
    .fileSubtype = 0,
    .stringBlock = "041104b0",
    .strings =
        {
            {"Comments", "Vierro"},
            {"FileDescription", "Vierro MFC ｱﾌﾟﾘｹｰｼｮﾝ"},
            {"FileVersion", VIERRO_VERSION_TEXT},
            {"LegalCopyright", VIERRO_MAKER_NOTICE},
            {"OriginalFilename", "vierro"},
            {"ProductName", "Vierro"},
            {"ProductVersion", VIERRO_VERSION_TEXT},
        },
    .translationLanguage = 0x0411,
    .translationCodePage = 1200,
};
} // namespace

const ResourceModule& ProgramResources()
{
    static const ResourceModule module = [] {
        ResourceModule m;
        m.dialogs[IDD_MAIN] = MainDialogTemplate();
        m.dialogs[IDD_ABOUT] = AboutDialogTemplate();
        m.dialogInit[IDD_MAIN] = MainDialogInit();
        m.strings[IDS_ABOUT_ITEM] = "Vierro のﾊﾞｰｼﾞｮﾝ情報(&A)...";
        m.iconGroups[IDR_MAINICON] = MainIconGroup();
        m.accelerators[IDR_MAINACCEL] = MainAccelerators();
        return m;
    }();
    return module;
}

namespace {
// The resources are part of the program file: there before any code asks for them.
const bool registered = (RegisterProgramResources(&ProgramResources()), true);
} // namespace
