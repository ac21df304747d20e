// Icons from an icon group: the image of the asked size is picked and its transparent
// corners come through.
#include "core/icon.h"
#include "scoped_program_resources.h"
#include "win32/windows.h"

#include <QRgb>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

constexpr WORD IDR_ICON = 128;

void Put16(std::vector<std::uint8_t>& out, unsigned value)
{
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

// The colour of the image of each size, to tell them apart.
QRgb ColourOfSize(int size) { return qRgb(size * 5, 255 - size * 5, 64); }

// One image as a resource compiler stores it: a two-colour palette bitmap whose colour
// rows run bottom-up, then its mask; a frame an eighth of its size wide is transparent.
std::vector<std::uint8_t> IconImage(int size)
{
    std::vector<std::uint8_t> out;
    Put32(out, 40);
    Put32(out, static_cast<std::uint32_t>(size));
    Put32(out, static_cast<std::uint32_t>(size * 2)); // the colour rows and the mask's
    Put16(out, 1);
    Put16(out, 8);
    for (int field = 0; field < 4; ++field) // compression, image size, resolution
        Put32(out, 0);
    Put32(out, 2); // colours used
    Put32(out, 0);
    for (QRgb colour : {qRgb(0, 0, 0), ColourOfSize(size)}) {
        out.push_back(static_cast<std::uint8_t>(qBlue(colour)));
        out.push_back(static_cast<std::uint8_t>(qGreen(colour)));
        out.push_back(static_cast<std::uint8_t>(qRed(colour)));
        out.push_back(0);
    }
    const int frame = size / 8;
    auto inFrame = [&](int x, int y) { return x < frame || y < frame || x >= size - frame || y >= size - frame; };
    const size_t colourStride = (static_cast<size_t>(size) + 3) / 4 * 4;
    const size_t maskStride = (static_cast<size_t>(size) + 31) / 32 * 4;
    for (int y = size - 1; y >= 0; --y) {
        std::vector<std::uint8_t> row(colourStride, 0);
        for (int x = 0; x < size; ++x)
            row[static_cast<size_t>(x)] = inFrame(x, y) ? 0 : 1;
        out.insert(out.end(), row.begin(), row.end());
    }
    for (int y = size - 1; y >= 0; --y) {
        std::vector<std::uint8_t> row(maskStride, 0);
        for (int x = 0; x < size; ++x)
            if (inFrame(x, y))
                row[static_cast<size_t>(x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

// The group in the .ico file's layout: the directory, then the images.
std::vector<std::uint8_t> IconGroup(const std::vector<int>& sizes)
{
    std::vector<std::vector<std::uint8_t>> images;
    for (int size : sizes)
        images.push_back(IconImage(size));
    std::vector<std::uint8_t> out;
    Put16(out, 0);
    Put16(out, 1); // icons
    Put16(out, static_cast<unsigned>(sizes.size()));
    std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * sizes.size());
    for (size_t i = 0; i < sizes.size(); ++i) {
        out.push_back(static_cast<std::uint8_t>(sizes[i]));
        out.push_back(static_cast<std::uint8_t>(sizes[i]));
        out.push_back(2); // colours
        out.push_back(0);
        Put16(out, 1); // planes
        Put16(out, 8); // bits a pixel
        Put32(out, static_cast<std::uint32_t>(images[i].size()));
        Put32(out, offset);
        offset += static_cast<std::uint32_t>(images[i].size());
    }
    for (const auto& image : images)
        out.insert(out.end(), image.begin(), image.end());
    return out;
}

// Lives as long as the program: shared icons are kept by their module.
const ResourceModule& IconResources()
{
    static const std::vector<std::uint8_t> group = IconGroup({16, 32, 48});
    static const ResourceModule module = [] {
        ResourceModule m;
        m.iconGroups[IDR_ICON] = group;
        return m;
    }();
    return module;
}

TEST(Icons, LoadImagePicksTheImageOfTheAskedSize)
{
    ScopedProgramResources resources(IconResources());
    for (int size : {16, 32, 48}) {
        HICON icon = LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCE(IDR_ICON), IMAGE_ICON, size, size, 0);
        ASSERT_NE(icon, nullptr) << size;
        const win32layer::IconImage& image = win32layer::Lookup<win32layer::Icon>(icon)->image;
        EXPECT_EQ(image.width, size);
        EXPECT_EQ(image.height, size);
        EXPECT_EQ(qAlpha(image.pixels.front()), 0) << "corner is transparent";
        EXPECT_EQ(image.pixels[static_cast<size_t>((size / 2) * size + size / 2)], ColourOfSize(size)) << size;
        DestroyIcon(icon);
    }
    EXPECT_EQ(LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCE(IDR_ICON), IMAGE_ICON, 24, 24, 0), nullptr);
    EXPECT_EQ(LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCE(999), IMAGE_ICON, 16, 16, 0), nullptr);
    // With the default size: the system's, 32 x 32; shared icons are loaded once.
    HICON shared =
        LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCE(IDR_ICON), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_SHARED);
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(win32layer::Lookup<win32layer::Icon>(shared)->image.width, 32);
    EXPECT_EQ(win32layer::Lookup<win32layer::Icon>(shared)->image.height, 32);
    EXPECT_EQ(
        LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCE(IDR_ICON), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_SHARED),
        shared);
}

} // namespace
