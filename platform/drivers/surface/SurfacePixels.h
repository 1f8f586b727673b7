// The pixels a painter draws on: one 32-bit word per pixel, 0x00RRGGBB, rows top to
// bottom with no padding. The memory display keeps them; the SDL window driver hands
// them to its window as they are.
#pragma once

#include <cstdint>
#include <vector>

struct SURFACE_PIXELS {
    int nWidth{0};
    int nHeight{0};
    std::vector<std::uint32_t> pixels; // nWidth * nHeight words

    SURFACE_PIXELS() = default;
    SURFACE_PIXELS(int nW, int nH) : nWidth(nW), nHeight(nH), pixels(std::size_t(nW) * std::size_t(nH)) {}
    std::uint32_t* Row(int y) { return pixels.data() + std::size_t(y) * std::size_t(nWidth); }
    const std::uint32_t* Row(int y) const { return pixels.data() + std::size_t(y) * std::size_t(nWidth); }
};
