#include "platform/drivers/terminal/TerminalColours.h"

#include <iterator>

namespace {

// The 16 basic colours at xterm's default values: what the terminal shows for each
// number may differ (a theme sets them), and that is the point of using them.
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

} // namespace

int NearestTerminalColour(COLOR c, int nColours) {
    int nBest = 0, nBestDistance = -1;
    const int nCount = nColours < int(std::size(STANDARD)) ? nColours : int(std::size(STANDARD));
    for (int n = 0; n < nCount; ++n) {
        const int nDistance = Distance(c, STANDARD[n]);
        if (nBestDistance < 0 || nDistance < nBestDistance) nBest = n, nBestDistance = nDistance;
    }
    return nBest;
}
