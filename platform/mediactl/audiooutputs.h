// Which of libmpv's audio outputs an engine may try, in order. Only outputs that are
// safe with four engines in one process, and the sound servers' outputs only when their
// server is there: SDL's audio is process-wide and not safe from several threads (four
// engines starting and stopping it at once crash or hang in its hot-plug thread), and
// the PulseAudio client probing for a server that is not there writes runtime and cookie
// files of its own. The null output comes last, so a machine without sound still plays.
// POSIX only; no libmpv.
#pragma once

#include <string>

// The value for mpv's `ao` option, e.g. "pipewire,pulse,alsa,null".
std::string AudioOutputList();
