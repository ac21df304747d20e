// The Media Player control's saved-state block: its codec and the table of the flags it
// carries, with no more of the control (plain C++).
#include "mediactl/mediaplayerstate.h"

#include "mediactl/mediaplayerdispids.h"

namespace {

// Converts the control's state to and from a block of little-endian 32-bit words: four header
// words, then pairs of id and value, ended by an id of 0. kSavedFlags drives both directions:
// encoding walks it in order, while decoding looks up each id through MediaPlayerStateFlag, so the
// pairs may come in any order.
struct SavedFlag {
    DISPID dispid;
    bool MediaPlayerState::*flag;
};

// The flags the block carries, in the order it carries them.
constexpr SavedFlag kSavedFlags[] = {
    {kDispidMute, &MediaPlayerState::mute},
    {kDispidAutoSize, &MediaPlayerState::autoSize},
    {kDispidShowControls, &MediaPlayerState::showControls},
    {kDispidShowPositionControls, &MediaPlayerState::showPositionControls},
    {kDispidShowDisplay, &MediaPlayerState::showDisplay},
    {kDispidShowStatusBar, &MediaPlayerState::showStatusBar},
};

constexpr std::size_t kWordBytes = 4;
constexpr std::size_t kHeaderWords = 4;

// Neither this nor GetWord checks bounds; the caller must. Shifting unsigned bits keeps negative
// ids intact, and 1089 (0x441) is stored as 41 04 00 00.
void PutWord(std::vector<std::uint8_t>& bytes, std::size_t index, std::int32_t value)
{
    const auto bits = static_cast<std::uint32_t>(value);
    for (std::size_t i = 0; i < kWordBytes; ++i)
        bytes[index * kWordBytes + i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

std::int32_t GetWord(const std::vector<std::uint8_t>& bytes, std::size_t index)
{
    std::uint32_t bits = 0;
    for (std::size_t i = 0; i < kWordBytes; ++i)
        bits |= static_cast<std::uint32_t>(bytes[index * kWordBytes + i]) << (8 * i);
    return static_cast<std::int32_t>(bits);
}
} // namespace

std::vector<std::uint8_t> EncodeMediaPlayerState(const MediaPlayerState& state)
{
    // The size must cover 4 header words, 6 pairs and the terminator: 18 words, or 72 bytes. A new
    // flag adds 8.
    std::vector<std::uint8_t> bytes(kMediaPlayerStateBytes, 0);
    PutWord(bytes, 0, 0);
    PutWord(bytes, 1, 1);
    PutWord(bytes, 2, state.extentCx);
    PutWord(bytes, 3, state.extentCy);
    std::size_t word = kHeaderWords;
    for (const SavedFlag& saved : kSavedFlags) {
        PutWord(bytes, word++, saved.dispid);
        PutWord(bytes, word++, state.*saved.flag ? 1 : 0);
    }
    // The terminating record { 0, 0 } and the padding are already zero.
    return bytes;
}

bool MediaPlayerState::*MediaPlayerStateFlag(DISPID dispid)
{
    for (const SavedFlag& saved : kSavedFlags)
        if (saved.dispid == dispid)
            return saved.flag;
    return nullptr;
}

MediaPlayerState DecodeMediaPlayerState(const std::vector<std::uint8_t>& bytes)
{
    MediaPlayerState state;
    const std::size_t words = bytes.size() / kWordBytes;
    if (words < kHeaderWords)
        return state;
    // The extent is taken only when both sides are positive; otherwise both defaults stay.
    if (GetWord(bytes, 2) > 0 && GetWord(bytes, 3) > 0) {
        state.extentCx = GetWord(bytes, 2);
        state.extentCy = GetWord(bytes, 3);
    }
    // A pair cut off at the end is ignored, an unknown id is skipped, and a repeated id's last
    // value wins.
    for (std::size_t word = kHeaderWords; word + 1 < words; word += 2) {
        const DISPID dispid = GetWord(bytes, word);
        if (dispid == 0)
            break;
        if (bool MediaPlayerState::*flag = MediaPlayerStateFlag(dispid))
            state.*flag = GetWord(bytes, word + 1) != 0;
    }
    return state;
}
