// How much of the screen a window may take: the display's usable bounds (on X11 the
// window manager's _NET_WORKAREA, which leaves out panels and docks; on Wayland the
// output), less an allowance for the frame the window manager or compositor adds, which
// is not known before the window is shown.
#pragma once

#include "platform/window/DisplayDriver.h"

#include <functional>
#include <optional>

// The first display's work area in device pixels (nUnitPixels: device pixels per SDL
// window unit); nullopt when SDL's video has no display.
std::optional<WINDOW_SIZE> FirstDisplayWorkArea(int nUnitPixels);

// The room on the first display, in device pixels; nUnitPixels is device pixels per SDL
// window unit, nPixelScale the factor bitmaps and frames grow by. nullopt when SDL's
// video has no display.
std::optional<WINDOW_SIZE> FirstDisplayRoom(int nUnitPixels, int nPixelScale);

// The highest density from nLow to nHigh at which fits(density) holds, given that it
// holds at nLow and not at nHigh: windows shrink with the density, though not in
// proportion (bitmaps and frames grow by whole factors), so it is found by halving.
int HighestFittingDpi(int nLow, int nHigh, const std::function<bool(int)>& fits);

// Whether window fits room.
bool FitsIn(const WINDOW_SIZE& window, const WINDOW_SIZE& room);
