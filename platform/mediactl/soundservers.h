// Whether the sound servers are there, found as their clients find them (PipeWire's in
// its runtime folder; PulseAudio's as libpulse does: the servers named to it by
// PULSE_SERVER or the client configuration's default-server, else the user's socket, in
// the runtime folder or where a session without one keeps it under the configuration
// folder, and the system-wide one), and keeping PulseAudio's clients from starting a
// server where none runs. The display's PULSE_SERVER property is not read: a server that
// publishes it keeps its socket at one of those places. POSIX only; no libpulse.
//
// PulseAudio's clients come with the sound libraries under libmpv whichever output an
// engine tries: once PulseAudio is installed, ALSA's configuration asks one whether a
// server runs before any device is opened. Where none runs, that client makes the
// server's runtime folder (or a folder in TMPDIR and a link to it under HOME) and, for a
// user other than root, starts a server, which outlives the program. Told the places
// where a server would be, it looks there only, makes nothing and starts nothing.
#pragma once

bool PipeWireServerIsThere();

// A socket at a place PulseAudio's clients look, or a server named to them that is not
// a local socket (a network address is taken at its word).
bool PulseServerIsThere();

// With no PulseAudio server there and none named, names the places where one would be in
// PULSE_SERVER: the clients of the process, and those of the programs it starts, then
// find a server that starts there later, but start none and write nothing. To be called
// while the process has one thread: the variable is read on the engines' threads.
void StartNoPulseServer();
