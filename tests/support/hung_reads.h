// Storage whose reads never return until the test lets them: as a stalled network or
// FUSE mount, whose files open and then hang the first read. Files opened from the
// folder given open as ever; each read of them waits until the release file exists.
// The library stands in for open() and read() in the whole process: a test links it,
// or starts the program with it in LD_PRELOAD and names the folder and the release file
// in HUNG_READS_FOLDER and HUNG_READS_RELEASE.
#pragma once

extern "C" {
// The folder whose files' reads hang (no trailing slash), and the file whose existence
// lets them go; null for none.
void HungReadsConfigure(const char* folder, const char* release);
// How many reads are waiting now.
int HungReadsWaiting();
}
