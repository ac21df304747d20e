// How much memory the decoded frames of a file's picture take in a pane, and whether a
// pane may take that much: a picture whose frames would not fit is refused before its
// first frame is decoded. A GIF of a few kilobytes can claim a screen of 16000x16000,
// and every frame of it then takes a gigabyte. Plain C++; /proc/meminfo for what the
// machine has free.
#pragma once

#include "mediactl/mediaengineevent.h"

#include <cstdint>
#include <optional>
#include <string>

// The most a pane's frames may take, wherever the machine has more free.
inline constexpr std::uint64_t kMostPictureMemory = std::uint64_t{1} << 30;

// The memory the engine holds for the picture's frames while it shows them.
std::uint64_t PictureFramesMemory(const StoredPicture& picture);
// What the machine has free for programs, or nothing where it does not say.
std::optional<std::uint64_t> FreeMemory();
// Why the picture is refused, or empty when it may be shown: its frames would take more
// than kMostPictureMemory, or more than is free (when free is given).
std::string PictureMemoryProblem(const StoredPicture& picture, std::optional<std::uint64_t> free);
