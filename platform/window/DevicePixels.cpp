/*
 * Scales a control measure by the driver's current whole pixel factor.
 */
#include "platform/window/DevicePixels.h"

#include "platform/window/DisplayDriver.h"

LONG DevicePixels(LONG n) { return n * GetDisplayDriver().GetPixelScale(); }
