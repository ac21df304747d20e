// Stands in for the Media Player control's face as the system publishes it: its class id,
// which dialog templates name it by and under which the layer's control registers, and
// its persisted properties, the 340-byte block a dialog template's initialisation data
// carries for it. Words 0..3 are little-endian int32: 0, 1, then the control's extent
// (cx, cy) in 0.01 mm. Our own part follows: records { int32 dispid; int32 value } for the
// boolean properties kept in this state, ended by dispid 0, zero padding to the end. The
// control's own code writes and reads it (mediactl/mediaplayerstate.cpp), without the
// engine. Plain C++.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#define CLSID_MEDIAPLAYER "{22D6F312-B0F6-11D0-94AB-0080C74C7E95}"

struct MediaPlayerState {
    std::int32_t extentCx = 5927; // 0.01 mm: 224 px at 96 dpi
    std::int32_t extentCy = 4498; // 0.01 mm: 170 px at 96 dpi
    bool autoSize = true;
    bool showControls = true;
    bool showPositionControls = true;
    bool showDisplay = false;
    bool showStatusBar = false;
    bool mute = false;
};

constexpr std::size_t kMediaPlayerStateBytes = 340;

std::vector<std::uint8_t> EncodeMediaPlayerState(const MediaPlayerState& state);
// Reads what it can; a short or malformed block leaves the rest at the defaults.
MediaPlayerState DecodeMediaPlayerState(const std::vector<std::uint8_t>& bytes);
