// Stands in for the Media Player control's dispatch interface: the member ids its
// container uses. Plain C++.
#pragma once

#include "framework/dispatch.h"

enum MediaPlayerDispid : DISPID {
    kDispidFileName = 1026,
    kDispidCurrentPosition = 1027,
    kDispidMute = 1089,
    kDispidPlay = 2001,
    kDispidPause = 2002,
    kDispidStop = 2003,
    kDispidAutoSize = DISPID_AUTOSIZE,
    // Our meanings for these ids, as the painted strips around the picture:
    kDispidShowControls = 1017,         // transport strip below the picture: state, position
    kDispidShowPositionControls = 1018, // position bar inside that strip (needs 1017)
    kDispidShowDisplay = 1021,          // strip with the file's name
    kDispidShowStatusBar = 1108,        // strip with the play state
};

// Fired with one VT_I4 argument (always 0) each time playback reaches the end.
constexpr DISPID kEventEndOfStream = 3002;
