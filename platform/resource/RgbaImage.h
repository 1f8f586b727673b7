// A bitmap or icon image as plain RGBA pixels, decoded by CDib: for the window icon,
// the exported desktop icons and the picture tests.
#pragma once

#include "platform/base/Types.h"

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

struct RGBA_IMAGE {
    int nWidth{0};
    int nHeight{0};
    std::vector<BYTE> pixels; // four bytes a pixel (red, green, blue, alpha), rows top-down

    const BYTE* At(int x, int y) const { return &pixels[(std::size_t(y) * nWidth + x) * 4]; }
    bool operator==(const RGBA_IMAGE&) const = default;
};

// Every pixel opaque. nullopt when the bytes are not a DIB the decoder draws.
std::optional<RGBA_IMAGE> DecodeDib(std::span<const BYTE> dib);
// Pixels under a set mask bit are transparent black (all four bytes 0).
std::optional<RGBA_IMAGE> DecodeIconImage(std::span<const BYTE> iconImage);

// The part of image at (x, y), nWidth x nHeight; it must lie inside the image.
RGBA_IMAGE CropImage(const RGBA_IMAGE& image, int x, int y, int nWidth, int nHeight);
// Each pixel made an nScale x nScale square.
RGBA_IMAGE EnlargeImage(const RGBA_IMAGE& image, int nScale);
