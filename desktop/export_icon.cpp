// Build-time tool: writes one image of the program's icon group as a PNG file, decoded
// by the platform layer as the window shows it, for the desktop's icon theme.
//   export_icon SIZE FILE
#include "core/icon_image.h"
#include "res/resource.h"
#include "win32/resources.h"

#include <QImage>

#include <cstdio>
#include <cstdlib>

namespace {

win32layer::IconImage ProgramIcon(int size)
{
    const ResourceModule* resources = ResourcesOf(GetModuleHandleA(nullptr));
    if (!resources)
        return {};
    const auto group = resources->iconGroups.find(IDR_MAINICON);
    return group == resources->iconGroups.end() ? win32layer::IconImage{}
                                                : win32layer::DecodeIconGroup(group->second, size, size);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: export_icon SIZE FILE\n");
        return 2;
    }
    const int size = std::atoi(argv[1]);
    const win32layer::IconImage icon = ProgramIcon(size);
    if (icon.IsNull()) {
        std::fprintf(stderr, "export_icon: the icon group has no %dx%d image\n", size, size);
        return 1;
    }
    const QImage image(reinterpret_cast<const uchar*>(icon.pixels.data()), icon.width, icon.height,
                       icon.width * static_cast<int>(sizeof(std::uint32_t)), QImage::Format_ARGB32);
    if (!image.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::fprintf(stderr, "export_icon: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
