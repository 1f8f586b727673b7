// Small packed DIBs built by hand for the image tests, in the platform's layout.
#pragma once

#include "platform/window/Painter.h"

#include <cstdint>
#include <vector>

// The standard 16-colour palette, in table order.
inline constexpr COLOR PALETTE[16] = {
    {0, 0, 0},     {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128}, {128, 0, 128},
    {0, 128, 128}, {192, 192, 192}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0}, {255, 255, 0},
    {0, 0, 255},   {255, 0, 255},   {0, 255, 255},   {255, 255, 255},
};
inline constexpr int BLACK = 0, RED = 9, LIME = 10, BLUE = 12, WHITE = 15;

inline void PutDword(std::vector<BYTE>& out, std::uint32_t n) {
    for (int i = 0; i < 4; ++i)
        out.push_back(BYTE(n >> (8 * i)));
}
inline void PutWord(std::vector<BYTE>& out, std::uint16_t n) {
    out.push_back(BYTE(n));
    out.push_back(BYTE(n >> 8));
}

// A 4-bit packed DIB of the colour indices in rows (top row first), stored bottom-up
// or top-down; for an icon, the mask rows (1 = transparent) follow the colour rows.
inline std::vector<BYTE> MakeDib(const std::vector<std::vector<int>>& rows, bool bBottomUp,
                                 const std::vector<std::vector<int>>* pMask = nullptr) {
    int nWidth = int(rows[0].size()), nHeight = int(rows.size());
    int nStoredHeight = pMask ? 2 * nHeight : nHeight;
    std::vector<BYTE> dib;
    PutDword(dib, 40);
    PutDword(dib, std::uint32_t(nWidth));
    PutDword(dib, std::uint32_t(bBottomUp ? nStoredHeight : -nStoredHeight));
    PutWord(dib, 1);
    PutWord(dib, 4);
    for (int i = 0; i < 6; ++i)
        PutDword(dib, 0); // compression, image size, resolutions, colours used and important
    for (COLOR c : PALETTE) {
        dib.insert(dib.end(), {c.b, c.g, c.r, 0});
    }
    auto putRows = [&](const std::vector<std::vector<int>>& src, int nBits) {
        int nStride = ((nWidth * nBits + 31) / 32) * 4;
        for (int i = 0; i < nHeight; ++i) {
            const std::vector<int>& row = src[bBottomUp ? nHeight - 1 - i : i];
            std::vector<BYTE> bytes(nStride, 0);
            for (int x = 0; x < nWidth; ++x)
                bytes[x * nBits / 8] |= BYTE(row[x] << (8 - nBits - (x * nBits) % 8));
            dib.insert(dib.end(), bytes.begin(), bytes.end());
        }
    };
    putRows(rows, 4);
    if (pMask) putRows(*pMask, 1);
    return dib;
}
