// Icons from the program's icon group: the image of the asked size is picked and its
// transparent corners come through.
#include "res/resource.h"
#include "win32/host.h"

#include <gtest/gtest.h>

namespace {

TEST(Icons, LoadImagePicksTheImageOfTheAskedSize)
{
    for (int size : {16, 32, 48}) {
        HICON icon = LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCE(IDR_MAINICON), IMAGE_ICON, size, size, 0);
        ASSERT_NE(icon, nullptr) << size;
        const QImage& image = win32host::Lookup<win32host::Icon>(icon)->image;
        EXPECT_EQ(image.size(), QSize(size, size));
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << "corner is transparent";
        EXPECT_EQ(qAlpha(image.pixel(size / 2, size / 2)), 255);
        DestroyIcon(icon);
    }
    EXPECT_EQ(LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCE(IDR_MAINICON), IMAGE_ICON, 24, 24, 0), nullptr);
    EXPECT_EQ(LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCE(999), IMAGE_ICON, 16, 16, 0), nullptr);
    // With the default size: the system's, 32 x 32; shared icons are loaded once.
    HICON shared = LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCE(IDR_MAINICON), IMAGE_ICON, 0, 0,
                              LR_DEFAULTSIZE | LR_SHARED);
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(win32host::Lookup<win32host::Icon>(shared)->image.size(), QSize(32, 32));
    EXPECT_EQ(LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCE(IDR_MAINICON), IMAGE_ICON, 0, 0,
                         LR_DEFAULTSIZE | LR_SHARED),
              shared);
}

} // namespace
