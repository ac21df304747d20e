// Storage that stops answering, or fails, part way: as a stalled network or FUSE mount,
// whose reads hang until it comes back; a failing disk (EIO); a mount aborted under the
// reader (ENOTCONN). Files opened from the folder given open as ever; once they have
// given the bytes given between them, each read of them hangs until the release file
// exists, or fails with the error given. The library stands in for open() and read() in
// the whole process: a test links it, or starts the program with it in LD_PRELOAD and
// the same settings in STORAGE_FAULTS_FOLDER, STORAGE_FAULTS_RELEASE,
// STORAGE_FAULTS_ERROR (a number) and STORAGE_FAULTS_AFTER_BYTES.
#pragma once

extern "C" {
// The folder whose files' reads go wrong (no trailing slash), null for none; the file
// whose existence lets hung reads go; the error reads fail with (0: they hang instead);
// how many bytes the folder's files give before that. Resets the count of bytes given.
void StorageFaultsConfigure(const char* folder, const char* release, int error, long long afterBytes);
// How many reads are hung now.
int StorageFaultsWaiting();
}
