// Counts the frames the panes' engines draw, whatever the program does around the call:
// the driver defines libmpv's render call itself, so the program's objects linked into
// it call this definition, which passes each call on to libmpv's.
#pragma once

// Frames libmpv has drawn since the driver started, on any pane.
long FramesRendered();
