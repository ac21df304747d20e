// The Media Player control's member table.
#include "mediactl/mediaplayermembers.h"

#include "mediactl/mediaplayerctrl.h"

#include <algorithm>

// Maps each dispatch id the control answers to the accessors that serve it, so one lookup finds
// how a member is reached. An entry fills in only the pointers its member has, and the rest stay
// null: the play-state entry has a getter and no putter, and the two kinds of method differ by
// call or callWith. The flags shown as strips share one getter and one putter, which can tell them
// apart only by the entry passed in and its stateFlag. The table sits inside the function because
// the control befriends this function, which is what lets it name private members.
std::span<const MediaPlayerMember> MediaPlayerMembers()
{
    using Ctrl = CMediaPlayerCtrl;
    // The saved state says which of the properties it keeps.
    static const MediaPlayerMember kMembers[] = {
        {.dispid = kDispidPlay, .type = VT_EMPTY, .call = &Ctrl::Play},
        {.dispid = kDispidPause, .type = VT_EMPTY, .call = &Ctrl::Pause},
        {.dispid = kDispidStop, .type = VT_EMPTY, .call = &Ctrl::Stop},
        {.dispid = kDispidFileName, .type = VT_BSTR, .get = &Ctrl::GetFileName, .put = &Ctrl::PutFileName},
        {.dispid = kDispidCurrentPosition, .type = VT_R8, .get = &Ctrl::GetPosition, .put = &Ctrl::PutPosition},
        {.dispid = kDispidMute,
         .type = VT_BOOL,
         .get = &Ctrl::GetMute,
         .put = &Ctrl::PutMute,
         .stateFlag = MediaPlayerStateFlag(kDispidMute)},
        {.dispid = kDispidAutoSize,
         .type = VT_BOOL,
         .get = &Ctrl::GetFlag,
         .put = &Ctrl::PutLayoutFlag,
         .stateFlag = MediaPlayerStateFlag(kDispidAutoSize)},
        {.dispid = kDispidShowControls,
         .type = VT_BOOL,
         .get = &Ctrl::GetFlag,
         .put = &Ctrl::PutLayoutFlag,
         .stateFlag = MediaPlayerStateFlag(kDispidShowControls)},
        {.dispid = kDispidShowPositionControls,
         .type = VT_BOOL,
         .get = &Ctrl::GetFlag,
         .put = &Ctrl::PutLayoutFlag,
         .stateFlag = MediaPlayerStateFlag(kDispidShowPositionControls)},
        {.dispid = kDispidShowDisplay,
         .type = VT_BOOL,
         .get = &Ctrl::GetFlag,
         .put = &Ctrl::PutLayoutFlag,
         .stateFlag = MediaPlayerStateFlag(kDispidShowDisplay)},
        {.dispid = kDispidShowStatusBar,
         .type = VT_BOOL,
         .get = &Ctrl::GetFlag,
         .put = &Ctrl::PutLayoutFlag,
         .stateFlag = MediaPlayerStateFlag(kDispidShowStatusBar)},
        {.dispid = kDispidPlaying, .type = VT_BOOL, .get = &Ctrl::GetPlaying},
        {.dispid = kDispidRate, .type = VT_R8, .get = &Ctrl::GetRate, .put = &Ctrl::PutRate},
        {.dispid = kDispidVolume, .type = VT_I4, .get = &Ctrl::GetVolume, .put = &Ctrl::PutVolume},
        {.dispid = kDispidSeekBy, .type = VT_EMPTY, .callWith = &Ctrl::SeekBy, .argument = VT_R8},
        {.dispid = kDispidStepFrames, .type = VT_EMPTY, .callWith = &Ctrl::StepFrames, .argument = VT_I4},
        {.dispid = kDispidOffset, .type = VT_R8, .get = &Ctrl::GetOffset, .put = &Ctrl::PutOffset},
        {.dispid = kDispidShiftFrames, .type = VT_EMPTY, .callWith = &Ctrl::ShiftFrames, .argument = VT_I4},
    };
    // The array is static, so the span and pointers into it stay valid after the return.
    return kMembers;
}

// Searches the table in order, so with a duplicate id the first entry would win. The result points
// into the static table and is not the caller's to free; 5001 gives the play-state entry, 9999
// gives null.
const MediaPlayerMember* FindMediaPlayerMember(DISPID dispid)
{
    const std::span<const MediaPlayerMember> members = MediaPlayerMembers();
    const auto found = std::ranges::find(members, dispid, &MediaPlayerMember::dispid);
    return found == members.end() ? nullptr : &*found;
}
