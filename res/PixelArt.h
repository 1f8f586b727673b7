// Pictures drawn as text, turned into device-independent bitmaps at compile time.
//
// A picture is a list of rows, one character per pixel, each character naming a colour
// of the standard 16-colour palette (the legend below); in icons a space is a transparent
// pixel. The writers give the platform's packed layout: a 40-byte BITMAPINFOHEADER, the
// palette as 4-byte blue-green-red-zero entries, then the rows bottom-up, each padded to
// a DWORD; 4 bits per pixel, the left pixel in the high nibble. An icon image follows its
// colour rows with a 1-bit mask (set bits transparent) and doubles the height in its
// header to count both.
#pragma once

#include "res/ByteWriter.h"

#include <span>
#include <string_view>

struct PALETTE_COLOR {
    char cName{0}; // the character that draws it
    BYTE r{0}, g{0}, b{0};
};

// clang-format off
constexpr PALETTE_COLOR STANDARD_PALETTE[16] = {
    {'#',   0,   0,   0}, // black
    {'r', 128,   0,   0}, // dark red
    {'g',   0, 128,   0}, // dark green
    {'y', 128, 128,   0}, // olive
    {'b',   0,   0, 128}, // navy
    {'m', 128,   0, 128}, // purple
    {'c',   0, 128, 128}, // teal
    {'+', 192, 192, 192}, // silver
    {'x', 128, 128, 128}, // grey
    {'R', 255,   0,   0}, // red
    {'G',   0, 255,   0}, // lime
    {'Y', 255, 255,   0}, // yellow
    {'B',   0,   0, 255}, // blue
    {'M', 255,   0, 255}, // fuchsia
    {'C',   0, 255, 255}, // aqua
    {'.', 255, 255, 255}, // white
};
// clang-format on

constexpr char TRANSPARENT_PIXEL = ' ';

constexpr DWORD BITMAPINFOHEADER_SIZE = 40;
constexpr WORD BITS_PER_PIXEL = 4;

// The palette index a character names; a transparent pixel is colour 0 under its mask.
// An unknown character stops the compilation.
constexpr BYTE PaletteIndex(char c) {
    if (c == TRANSPARENT_PIXEL) return 0;
    for (BYTE i = 0; i < 16; ++i) {
        if (STANDARD_PALETTE[i].cName == c) return i;
    }
    throw "a picture uses a character that names no palette colour";
}

// Bytes in one row of nWidth pixels at nBits per pixel, padded to a DWORD.
constexpr DWORD RowBytes(int nWidth, int nBits) { return static_cast<DWORD>((nWidth * nBits + 31) / 32 * 4); }

// A picture as rows of text, all of nWidth characters; a wrong row length stops the
// compilation.
struct PICTURE {
    std::span<const std::string_view> rows;

    constexpr int Height() const { return static_cast<int>(rows.size()); }
    constexpr char At(int x, int y) const {
        const std::string_view row = rows[static_cast<std::size_t>(y)];
        return row.at(static_cast<std::size_t>(x));
    }
    constexpr void CheckWidth(int nWidth) const {
        for (std::string_view row : rows) {
            if (row.size() != static_cast<std::size_t>(nWidth)) throw "a picture row has the wrong length";
        }
    }
};

template <typename TWriter>
constexpr void WriteInfoHeader(TWriter& w, int nWidth, int nHeight, DWORD dwImageSize) {
    w.DWord(BITMAPINFOHEADER_SIZE);
    w.DWord(static_cast<DWORD>(nWidth));
    w.DWord(static_cast<DWORD>(nHeight)); // positive: rows stored bottom-up
    w.Word(1);                            // planes
    w.Word(BITS_PER_PIXEL);
    w.DWord(0); // no compression
    w.DWord(dwImageSize);
    w.DWord(0); // horizontal resolution
    w.DWord(0); // vertical resolution
    w.DWord(0); // colours used: all that the bit count allows
    w.DWord(0); // colours important: all
}

template <typename TWriter> constexpr void WritePalette(TWriter& w) {
    for (const PALETTE_COLOR& color : STANDARD_PALETTE) {
        w.Byte(color.b);
        w.Byte(color.g);
        w.Byte(color.r);
        w.Byte(0);
    }
}

// 4-bit rows, bottom-up; pixelAt(x, y) gives the character at (x, y) from the top.
template <typename TWriter, typename TPixelAt>
constexpr void WriteColorRows(TWriter& w, int nWidth, int nHeight, TPixelAt pixelAt) {
    for (int y = nHeight - 1; y >= 0; --y) {
        const std::size_t nRowStart = w.Pos();
        for (int x = 0; x < nWidth; x += 2) {
            const BYTE left = PaletteIndex(pixelAt(x, y));
            const BYTE right = x + 1 < nWidth ? PaletteIndex(pixelAt(x + 1, y)) : 0;
            w.Byte(static_cast<BYTE>(left << 4 | right));
        }
        while (w.Pos() - nRowStart < RowBytes(nWidth, BITS_PER_PIXEL))
            w.Byte(0);
    }
}

// 1-bit mask rows, bottom-up: a set bit for each transparent pixel, the left pixel in the
// high bit.
template <typename TWriter> constexpr void WriteMaskRows(TWriter& w, const PICTURE& picture, int nWidth) {
    for (int y = picture.Height() - 1; y >= 0; --y) {
        const std::size_t nRowStart = w.Pos();
        for (int x = 0; x < nWidth; x += 8) {
            BYTE bits = 0;
            for (int i = 0; i < 8 && x + i < nWidth; ++i) {
                if (picture.At(x + i, y) == TRANSPARENT_PIXEL) bits |= static_cast<BYTE>(0x80 >> i);
            }
            w.Byte(bits);
        }
        while (w.Pos() - nRowStart < RowBytes(nWidth, 1))
            w.Byte(0);
    }
}

// An icon image: header (height doubled), palette, colour rows, mask rows.
template <typename TWriter> constexpr void WriteIconImage(TWriter& w, const PICTURE& picture, int nSize) {
    picture.CheckWidth(nSize);
    if (picture.Height() != nSize) throw "an icon picture must be square";
    const DWORD dwColorBytes = RowBytes(nSize, BITS_PER_PIXEL) * static_cast<DWORD>(nSize);
    const DWORD dwMaskBytes = RowBytes(nSize, 1) * static_cast<DWORD>(nSize);
    WriteInfoHeader(w, nSize, 2 * nSize, dwColorBytes + dwMaskBytes);
    WritePalette(w);
    WriteColorRows(w, nSize, nSize, [&](int x, int y) { return picture.At(x, y); });
    WriteMaskRows(w, picture, nSize);
}
