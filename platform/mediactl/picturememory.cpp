// A picture's frames against the memory a pane may take.
#include "mediactl/picturememory.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace {
// The widest pixels the decoders hand out for the pictures played here (GIF, PNG and
// 4:4:4 video decode to four bytes a pixel); 4:2:0 video takes less.
constexpr std::uint64_t kBytesPerPixel = 4;
// Frames held at once, as measured with libmpv 0.35: a still's decoded frame and one
// more on its way to the renderer; a moving picture's decoder keeps the frames it refers
// to and the renderer's queue the frames ahead (16000x16000 GIF frames: 6.1 GB in all).
constexpr std::uint64_t kStillFrames = 2;
constexpr std::uint64_t kMovingFrames = 6;
// Beyond this many pixels a side no decoder opens a picture anyway; it keeps the
// products below from overflowing.
constexpr std::int64_t kMostSide = std::int64_t{1} << 24;

std::string Megabytes(std::uint64_t bytes)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.0f MB", static_cast<double>(bytes) / 1e6);
    return text;
}
} // namespace

std::uint64_t PictureFramesMemory(const StoredPicture& picture)
{
    const auto side = [](std::int64_t length) {
        return static_cast<std::uint64_t>(std::clamp<std::int64_t>(length, 0, kMostSide));
    };
    return side(picture.width) * side(picture.height) * kBytesPerPixel * (picture.still ? kStillFrames : kMovingFrames);
}

std::optional<std::uint64_t> FreeMemory()
{
    std::ifstream meminfo("/proc/meminfo");
    std::string line;
    while (std::getline(meminfo, line)) {
        std::istringstream fields(line);
        std::string name;
        std::uint64_t kilobytes = 0;
        if (fields >> name >> kilobytes && name == "MemAvailable:")
            return kilobytes * 1024;
    }
    return std::nullopt;
}

std::string PictureMemoryProblem(const StoredPicture& picture, std::optional<std::uint64_t> free)
{
    const std::uint64_t needed = PictureFramesMemory(picture);
    const bool beyondFree = free && *free < kMostPictureMemory;
    const std::uint64_t most = beyondFree ? *free : kMostPictureMemory;
    if (needed <= most)
        return {};
    return "its picture of " + std::to_string(picture.width) + "x" + std::to_string(picture.height) + " would take " +
           Megabytes(needed) + " to show, more than " +
           (beyondFree ? "the " + Megabytes(most) + " this machine has free"
                       : "the " + Megabytes(most) + " a pane may take");
}
