// Counts the frames the panes' engines convert, whatever the program does around the
// call: the driver defines dlsym, through which the program finds libmpv's render call,
// and hands it a counting one that passes each call on to libmpv's.
#pragma once

// Frames libmpv has drawn since the driver started, on any pane; frames passed over are
// not counted.
long FramesRendered();
