// Stands in for the checks the Media Player control makes before it hands a name to the
// engine: only an existing, readable, regular local file is played, named by an
// absolute path so the engine never reads it as a protocol address. POSIX only.
#pragma once

#include <string>

struct MediaFileCheck {
    std::string absolutePath; // the name made absolute, bytes unchanged otherwise
    std::string problem;      // empty when the file may be played
};

// The name is 8-bit text, not necessarily valid UTF-8; it is never reinterpreted.
MediaFileCheck CheckMediaFile(const std::string& name);
