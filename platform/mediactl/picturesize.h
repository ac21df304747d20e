// How big the Media Player control shows a picture when it sizes itself to it.
#pragma once

#include "mediactl/mediaengine.h"

#include <QSize>

// Beyond this on a side a picture is shown scaled down, keeping its shape: a pane (and a
// window around four) the size of a picture that claims tens of thousands of pixels
// could be neither painted nor used.
inline constexpr int kMaxShownPicture = 4096;
// A picture thinner than this is shown in a pane this wide (or tall), with bars, so that
// the pane keeps room for a drop.
inline constexpr int kMinShownPicture = 32;

QSize ShownPictureSize(VideoDisplaySize picture);
