// The icon group directory names its images by number; the largest one is decoded
// from the resource registry pixel by pixel.
#include "platform/drivers/sdl_display/ProgramIcon.h"

#include "platform/drivers/surface/Dib.h"
#include "platform/resource/Resources.h"

#include <SDL_surface.h>

#include <cstdint>

namespace {

constexpr WORD IDI_PROGRAM = 128;
// The group directory: a 6-byte header (reserved, type, count) then 14-byte entries
// (width, height, colours, reserved, planes, bits, bytes, image number).
constexpr std::size_t GROUP_HEADER_SIZE = 6;
constexpr std::size_t GROUP_ENTRY_SIZE = 14;
constexpr std::size_t ENTRY_ID_OFFSET = 12;
constexpr int FULL_SIDE = 256; // a width byte of 0 means 256 pixels
constexpr std::uint32_t OPAQUE_ALPHA = 0xFF000000;

WORD ReadWord(const BYTE* p) { return WORD(p[0] | (p[1] << 8)); }

// The image number of the widest entry, or 0 when the group has none.
WORD LargestImage(std::span<const BYTE> group) {
    if (group.size() < GROUP_HEADER_SIZE) return 0;
    std::size_t nCount = ReadWord(group.data() + 4);
    WORD nBest = 0;
    int nBestSide = 0;
    for (std::size_t i = 0; i < nCount; ++i) {
        std::size_t nAt = GROUP_HEADER_SIZE + i * GROUP_ENTRY_SIZE;
        if (nAt + GROUP_ENTRY_SIZE > group.size()) break;
        int nSide = group[nAt] ? group[nAt] : FULL_SIDE;
        if (nSide > nBestSide) {
            nBestSide = nSide;
            nBest = ReadWord(group.data() + nAt + ENTRY_ID_OFFSET);
        }
    }
    return nBest;
}

} // namespace

SDL_Surface* CreateProgramIcon() {
    WORD nImage = LargestImage(FindResource(RT_GROUP_ICON, IDI_PROGRAM));
    CDib image;
    if (!nImage || !image.Parse(FindResource(RT_ICON, nImage), true)) return nullptr;
    SDL_Surface* pIcon =
        SDL_CreateRGBSurfaceWithFormat(0, image.Width(), image.Height(), 32, SDL_PIXELFORMAT_ARGB8888);
    if (!pIcon) return nullptr;
    for (int y = 0; y < image.Height(); ++y) {
        auto* pRow = reinterpret_cast<std::uint32_t*>(static_cast<BYTE*>(pIcon->pixels) +
                                                      std::size_t(y) * pIcon->pitch);
        for (int x = 0; x < image.Width(); ++x) {
            COLOR c = image.PixelAt(x, y);
            std::uint32_t nRgb = (std::uint32_t(c.r) << 16) | (std::uint32_t(c.g) << 8) | c.b;
            pRow[x] = image.IsTransparent(x, y) ? 0 : (OPAQUE_ALPHA | nRgb);
        }
    }
    return pIcon;
}
