// Build-time tool: writes one image of the program's icon group as a PNG file, decoded
// by the platform layer as the window shows it, for the desktop's icon theme.
//   export_icon SIZE FILE
#include "qthost/host.h"
#include "res/resource.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: export_icon SIZE FILE\n");
        return 2;
    }
    const int size = std::atoi(argv[1]);
    HICON icon = LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_MAINICON), IMAGE_ICON, size, size, 0);
    if (!icon) {
        std::fprintf(stderr, "export_icon: the icon group has no %dx%d image\n", size, size);
        return 1;
    }
    if (!win32host::Lookup<win32host::Icon>(icon)->image.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::fprintf(stderr, "export_icon: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
