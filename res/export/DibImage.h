// Device-independent bitmaps decoded to RGBA, for exporting and checking the pictures.
//
// Reads the packed layout the resources use: a BITMAPINFOHEADER, a colour table, then
// rows bottom-up (height positive) or top-down (negative), 1, 4 or 8 bits per pixel,
// each row padded to a DWORD. An icon image doubles the height in its header and follows
// its colour rows with a 1-bit mask whose set bits are transparent.
#pragma once

#include "platform/base/Types.h"

#include <optional>
#include <span>
#include <vector>

struct RGBA_IMAGE {
    int nWidth{0};
    int nHeight{0};
    std::vector<BYTE> pixels; // four bytes a pixel (red, green, blue, alpha), rows top-down

    const BYTE* At(int x, int y) const { return &pixels[static_cast<std::size_t>((y * nWidth + x) * 4)]; }
    bool operator==(const RGBA_IMAGE&) const = default;
};

// nullopt when the bytes are not a DIB this reader knows.
std::optional<RGBA_IMAGE> DecodeDib(std::span<const BYTE> dib);
std::optional<RGBA_IMAGE> DecodeIconImage(std::span<const BYTE> image);

// The part of image at (x, y), nWidth x nHeight.
RGBA_IMAGE CropImage(const RGBA_IMAGE& image, int x, int y, int nWidth, int nHeight);
// Each pixel made an nScale x nScale square, for looking at small pictures.
RGBA_IMAGE EnlargeImage(const RGBA_IMAGE& image, int nScale);
