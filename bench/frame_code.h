// How the benchmark's clips carry their frame numbers, so that what a window shows can be
// told apart frame by frame from the X server's side: along the picture's bottom left
// edge, a row of square blocks, one white and one black block first, then the frame
// number's bits, least significant first, white for 1. run_bench.py draws them into the
// clips (the same sizes are there).
#pragma once

#include <cstdint>
#include <optional>

namespace frame_code {

constexpr int kBlock = 16; // pixels, on each side
constexpr int kBits = 12;  // up to 4095 frames
constexpr int kBlocks = 2 + kBits;
constexpr int kWidth = kBlocks * kBlock;

// The frame number from the row through the blocks' middle, as 32-bit pixels (bgr0), or
// nothing when the row does not hold a code (no clip shown there, or something else).
inline std::optional<int> Decode(const std::uint32_t* row)
{
    // 1 for a white block, 0 for a black one, -1 for anything else.
    const auto level = [row](int block) {
        const std::uint32_t pixel = row[block * kBlock + kBlock / 2];
        int white = 0, black = 0;
        for (int shift : {0, 8, 16}) {
            const auto channel = static_cast<int>((pixel >> shift) & 0xff);
            white += channel >= 160;
            black += channel <= 96;
        }
        return white == 3 ? 1 : black == 3 ? 0 : -1;
    };
    if (level(0) != 1 || level(1) != 0)
        return std::nullopt;
    int frame = 0;
    for (int bit = 0; bit < kBits; ++bit) {
        const int value = level(2 + bit);
        if (value < 0)
            return std::nullopt;
        frame |= value << bit;
    }
    return frame;
}

} // namespace frame_code
