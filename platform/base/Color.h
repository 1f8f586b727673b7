// A 24-bit colour, as painters draw it and bitmaps store it.
#pragma once

#include "platform/base/Types.h"

struct COLOR {
    BYTE r{0}, g{0}, b{0};
    constexpr bool operator==(const COLOR&) const = default;
};
