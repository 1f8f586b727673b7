// Writes one of the program's icon images as a PNG, for the desktop's icon theme.
//
// Run at build time: tonquil-icon-export SIZE OUT.png. The image is the program's icon
// group's image of that size, or one of its images enlarged by a whole number to it,
// found and decoded by the same code that draws it in the about box and puts it on the
// window, so the desktop shows the same telephone.
#include "platform/png/PngWriter.h"
#include "platform/resource/ProgramIconSizes.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

// SIZE as a whole number of pixels, or 0 when it is not one.
int ParseSize(const std::string& text) {
    if (text.empty() || text.size() > 3 || text.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    return std::atoi(text.c_str());
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: tonquil-icon-export SIZE OUT.png\n");
        return 2;
    }
    const std::optional<RGBA_IMAGE> image = ProgramIconOfSize(ParseSize(argv[1]));
    if (!image) {
        std::fprintf(stderr, "tonquil-icon-export: no %s-pixel icon\n", argv[1]);
        return 2;
    }
    if (!WritePng(argv[2], *image)) {
        std::fprintf(stderr, "tonquil-icon-export: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
