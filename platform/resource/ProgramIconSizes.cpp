/*
 * Makes a program icon by enlarging one of the icon group's images by a whole number.
 */
#include "platform/resource/ProgramIconSizes.h"

#include "platform/resource/IconDirectory.h"

namespace {

// The program's icon image exactly nSide pixels square, or nullopt.
std::optional<RGBA_IMAGE> IconImageOfSide(int nSide) {
    std::optional<RGBA_IMAGE> image = DecodeIconImage(FindIconImage(FindProgramIconGroup(), nSide, nSide));
    // FindIconImage may return another size than the one asked for, so the decoded size decides.
    if (!image || image->nWidth != nSide || image->nHeight != nSide) return std::nullopt;
    return image;
}

} // namespace

std::optional<RGBA_IMAGE> ProgramIconOfSize(int nSize) {
    // For 64 with images of 16 and 32, scale 1 finds none and scale 2 doubles the 32.
    for (int nScale = 1; nScale <= nSize; ++nScale) {
        if (nSize % nScale != 0) continue;
        if (std::optional<RGBA_IMAGE> image = IconImageOfSide(nSize / nScale))
            return EnlargeImage(*image, nScale);
    }
    return std::nullopt;
}
