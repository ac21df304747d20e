// How big the Media Player control shows a picture when it sizes itself to it.
#pragma once

#include "mediactl/mediaengine.h"

#include <QSize>

class MediaPlayerView;

// Beyond this on a side a picture is shown scaled down, keeping its shape: a pane (and a
// window around four) the size of a picture that claims tens of thousands of pixels
// could be neither painted nor used.
inline constexpr int kMaxShownPicture = 4096;
// A picture thinner than this is shown in a pane this wide (or tall), with bars, so that
// the pane keeps room for a drop.
inline constexpr int kMinShownPicture = 32;

// Within 4096 a side and within room (when room is given), keeping its shape, and no
// side thinner than kMinShownPicture.
QSize ShownPictureSize(VideoDisplaySize picture, QSize room = QSize());

// Whether the picture drawn at the shown size keeps its shape but for rounding (a pixel
// at most): it then fills the pane. A picture shown thicker than it is keeps its shape
// with bars beside it.
bool PictureFillsShownSize(VideoDisplaySize picture, QSize shown);

// The room a pane has on the screen: what keeps a window of four panes as large as it,
// laid out as a grid whose first pane is where this one's siblings start, inside the
// screen's work area. The window adds a gap between the columns and the rows and a
// margin right of and below the grid that holds its frame. Empty when the pane is on no
// screen.
QSize PaneRoomOnScreen(const MediaPlayerView& pane);
