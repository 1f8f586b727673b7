#include "platform/drivers/terminal/TerminalColours.h"

#include <iterator>

namespace {

constexpr int XTERM_COLOURS = 256;
constexpr int CUBE_FIRST = 16;
constexpr int CUBE_SIDE = 6;
constexpr int GREY_FIRST = 232;
constexpr int GREY_STEPS = 24;
constexpr int GREY_BASE = 8;
constexpr int GREY_STEP = 10;
constexpr int CUBE_LEVELS[CUBE_SIDE] = {0, 95, 135, 175, 215, 255};

// xterm's default values of the 16 standard colours.
constexpr COLOR STANDARD[] = {
    {0, 0, 0},     {205, 0, 0},     {0, 205, 0},     {205, 205, 0},   {0, 0, 238}, {205, 0, 205},
    {0, 205, 205}, {229, 229, 229}, {127, 127, 127}, {255, 0, 0},     {0, 255, 0}, {255, 255, 0},
    {92, 92, 255}, {255, 0, 255},   {0, 255, 255},   {255, 255, 255},
};

int Distance(COLOR a, COLOR b) {
    const int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
    // Weighted as the eye weighs the primaries, roughly.
    return 3 * dr * dr + 4 * dg * dg + 2 * db * db;
}

COLOR XtermColour(int n) {
    if (n >= GREY_FIRST) {
        const int v = GREY_BASE + GREY_STEP * (n - GREY_FIRST);
        return COLOR{BYTE(v), BYTE(v), BYTE(v)};
    }
    const int k = n - CUBE_FIRST;
    return COLOR{BYTE(CUBE_LEVELS[k / 36]), BYTE(CUBE_LEVELS[k / CUBE_SIDE % CUBE_SIDE]),
                 BYTE(CUBE_LEVELS[k % CUBE_SIDE])};
}

} // namespace

int NearestTerminalColour(COLOR c, int nColours) {
    int nBest = 0, nBestDistance = -1;
    if (nColours >= XTERM_COLOURS) {
        for (int n = CUBE_FIRST; n < GREY_FIRST + GREY_STEPS; ++n) {
            const int nDistance = Distance(c, XtermColour(n));
            if (nBestDistance < 0 || nDistance < nBestDistance) nBest = n, nBestDistance = nDistance;
        }
        return nBest;
    }
    const int nCount = nColours < int(std::size(STANDARD)) ? nColours : int(std::size(STANDARD));
    for (int n = 0; n < nCount; ++n) {
        const int nDistance = Distance(c, STANDARD[n]);
        if (nBestDistance < 0 || nDistance < nBestDistance) nBest = n, nBestDistance = nDistance;
    }
    return nBest;
}
