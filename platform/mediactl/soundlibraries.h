// How the sound libraries under libmpv speak to the user: ALSA's and PipeWire's own
// messages while the engines probe for a device (libasound's error handler, PipeWire's
// log level) and the one line that says no device took the sound. No libmpv, no Qt.
#pragma once

// Silences ALSA's and PipeWire's messages on stderr for the process: they print a dozen
// lines for every file when there is no device, and the engine's log already says what
// matters. A PipeWire log level the user set (PIPEWIRE_DEBUG) is left alone. Idempotent.
void QuietSoundLibraries();

// Says once for the process that no sound device took a file's sound: the engines fall
// back to the null output and play on without sound.
void ReportNoSoundDevice();
