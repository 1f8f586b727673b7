// The controls' own pixel measures (edges, margins, the command bar's buttons) are for an
// ordinary screen; on a denser one they grow by the display driver's whole pixel factor,
// as its bitmaps and lines do.
#pragma once

#include "platform/base/Types.h"

// n pixels of an ordinary screen, in the display's device pixels.
LONG DevicePixels(LONG n);
