#include "platform/drivers/sdl_display/WindowRoom.h"

#include <SDL.h>

#include <algorithm>

namespace {

// A title bar and a border on each side, in the pixels bitmaps are drawn in: openbox's,
// fluxbox's and libdecor's frames are within this at every density they draw at.
constexpr LONG FRAME_WIDTH = 8;
constexpr LONG FRAME_HEIGHT = 40;

} // namespace

std::optional<WINDOW_SIZE> FirstDisplayWorkArea(int nUnitPixels) {
    SDL_Rect bounds;
    if (SDL_GetDisplayUsableBounds(0, &bounds) != 0 || bounds.w <= 0 || bounds.h <= 0) return std::nullopt;
    return WINDOW_SIZE{LONG(bounds.w) * nUnitPixels, LONG(bounds.h) * nUnitPixels};
}

std::optional<WINDOW_SIZE> FirstDisplayRoom(int nUnitPixels, int nPixelScale) {
    const std::optional<WINDOW_SIZE> area = FirstDisplayWorkArea(nUnitPixels);
    if (!area) return std::nullopt;
    return WINDOW_SIZE{std::max<LONG>(1, area->nWidth - FRAME_WIDTH * nPixelScale),
                       std::max<LONG>(1, area->nHeight - FRAME_HEIGHT * nPixelScale)};
}

int HighestFittingDpi(int nLow, int nHigh, const std::function<bool(int)>& fits) {
    while (nHigh - nLow > 1) {
        const int nMiddle = nLow + (nHigh - nLow) / 2;
        (fits(nMiddle) ? nLow : nHigh) = nMiddle;
    }
    return nLow;
}

bool FitsIn(const WINDOW_SIZE& window, const WINDOW_SIZE& room) {
    return window.nWidth <= room.nWidth && window.nHeight <= room.nHeight;
}
