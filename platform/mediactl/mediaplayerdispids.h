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
    // Members of our own, for what a window does with its clips beyond the transport:
    kDispidPlaying = 5001,     // get, VT_BOOL: the pane plays (or is about to start)
    kDispidRate = 5002,        // get/put, VT_R8: the speed of the window's panes, one for all, 0.25 to 4
    kDispidVolume = 5003,      // get/put, VT_I4: hundredths of a decibel, -10000 (silent) to 0 (as the file has it)
    kDispidSeekBy = 5004,      // method(VT_R8): the pane's moment on or back by seconds, playing or paused as it was
    kDispidStepFrames = 5005,  // method(VT_I4): the moment on or back by frames of the window's fastest pane; paused
    kDispidOffset = 5006,      // get/put, VT_R8: how far the pane's file is ahead of the moment, in seconds
    kDispidShiftFrames = 5007, // method(VT_I4): the offset on or back by frames of the pane's own
};

// Fired with one VT_I4 argument (always 0) each time playback reaches the end.
constexpr DISPID kEventEndOfStream = 3002;
