// Stands in for the checks the Media Player control makes before it hands a name to the
// engine: only an existing, readable, regular local file is played, named by an
// absolute path so the engine never reads it as a protocol address. POSIX only.
#pragma once

#include <string>

struct MediaFileCheck {
    std::string absolutePath; // the name made absolute, bytes unchanged otherwise
    std::string problem;      // empty when the file may be played
};

// The checks of the name alone, at once. The name is 8-bit text, not necessarily valid
// UTF-8; it is never reinterpreted.
MediaFileCheck CheckMediaFileName(const std::string& name);
// The checks that look at the file: empty when it may be played. Slow storage (a disk
// spinning up, a network mount) can keep it waiting for seconds.
std::string CheckMediaFileOnDisk(const std::string& absolutePath);
// Whether the file reads where the engine reads first, its start and its end: empty
// when it does, else the system's reason. The engine takes a file it could not read for
// one in no format it knows. Slow, or never answering, as the storage is.
std::string CheckMediaFileReads(const std::string& absolutePath);

// The name as a message shows it: whole when it could be a path here, else its start and
// end around an ellipsis.
std::string MediaFileNameForMessage(const std::string& path);
