// The Media Player control's saved state (win32/mediaplayer.h) as the control keeps it:
// which property each of the state's flags is. Plain C++.
#pragma once

#include "framework/dispatch.h"
#include "win32/mediaplayer.h"

// Where the state keeps the property with the id; null for one it does not keep.
bool MediaPlayerState::*MediaPlayerStateFlag(DISPID dispid);
