// The program's icon group is found and decoded by the same lookup and decoder as the
// icons the dialogs draw; only the copy into SDL's pixel layout is here.
#include "platform/drivers/sdl_display/ProgramIcon.h"

#include "platform/resource/IconDirectory.h"
#include "platform/resource/ProgramIconSizes.h"
#include "platform/resource/RgbaImage.h"

#include <SDL_surface.h>

#include <cstdint>
#include <optional>

namespace {

// An RGBA pixel as one ARGB8888 value.
std::uint32_t Argb(const BYTE* pRgba) {
    return (std::uint32_t(pRgba[3]) << 24) | (std::uint32_t(pRgba[0]) << 16) |
           (std::uint32_t(pRgba[1]) << 8) | pRgba[2];
}

} // namespace

SDL_Surface* CreateProgramIcon() {
    const WORD wGroup = FindProgramIconGroup();
    if (!wGroup) return nullptr;
    const std::optional<RGBA_IMAGE> image =
        DecodeIconImage(FindIconImage(wGroup, ICON_MAX_SIDE, ICON_MAX_SIDE));
    if (!image) return nullptr;
    SDL_Surface* pIcon =
        SDL_CreateRGBSurfaceWithFormat(0, image->nWidth, image->nHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!pIcon) return nullptr;
    for (int y = 0; y < image->nHeight; ++y) {
        auto* pRow = reinterpret_cast<std::uint32_t*>(static_cast<BYTE*>(pIcon->pixels) +
                                                      std::size_t(y) * pIcon->pitch);
        for (int x = 0; x < image->nWidth; ++x)
            pRow[x] = Argb(image->At(x, y));
    }
    return pIcon;
}

std::vector<unsigned long> ProgramIconSizesForX11() {
    std::vector<unsigned long> items;
    for (int nSize : PROGRAM_ICON_SIZES) {
        const std::optional<RGBA_IMAGE> image = ProgramIconOfSize(nSize);
        if (!image) continue;
        items.push_back(static_cast<unsigned long>(image->nWidth));
        items.push_back(static_cast<unsigned long>(image->nHeight));
        for (int y = 0; y < image->nHeight; ++y)
            for (int x = 0; x < image->nWidth; ++x)
                items.push_back(Argb(image->At(x, y)));
    }
    return items;
}
