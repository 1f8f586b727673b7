// Writes one of the program's icon images as a PNG, for the desktop's icon theme.
//
// Run at build time: tonquil-icon-export SIZE OUT.png. The pixels come from the same
// compile-time icon data the program carries, so the desktop shows the same telephone as
// the about box.
#include "res/AppIcon.h"
#include "res/export/DibImage.h"
#include "res/export/PngFile.h"

#include <cstdio>
#include <cstring>
#include <optional>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: tonquil-icon-export 32|16 OUT.png\n");
        return 2;
    }
    const bool bLarge = std::strcmp(argv[1], "32") == 0;
    if (!bLarge && std::strcmp(argv[1], "16") != 0) {
        std::fprintf(stderr, "tonquil-icon-export: no %s-pixel icon\n", argv[1]);
        return 2;
    }
    const std::span<const BYTE> bytes =
        bLarge ? std::span<const BYTE>(g_icon32Image) : std::span<const BYTE>(g_icon16Image);
    const std::optional<RGBA_IMAGE> image = DecodeIconImage(bytes);
    if (!image || !WritePng(argv[2], *image)) {
        std::fprintf(stderr, "tonquil-icon-export: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
