// A packed device-independent bitmap, read in place: the one decoder of the program's
// bitmaps and icon images, for the painter, the window icon and the exported pictures.
//
// The layout is the platform's: a 40-byte BITMAPINFOHEADER, a colour table of 4-byte
// (blue, green, red, unused) entries, then the rows, each padded to 4 bytes and stored
// bottom-up when the height is positive. An icon image is the same with its height
// doubled: the colour rows, then a 1-bit mask whose set bits are transparent.
// Parse checks every size against the bytes given, so a short or odd image is refused
// rather than read past its end.
#pragma once

#include "platform/base/Color.h"
#include "platform/base/Types.h"

#include <span>

class CDib {
public:
    // False (and nothing to draw) unless dib holds a whole uncompressed 1, 4 or 8-bit image.
    bool Parse(std::span<const BYTE> dib, bool bIcon);

    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }
    // (x, y) from the top-left corner; both must be inside the image.
    COLOR PixelAt(int x, int y) const;
    // Always false for a bitmap; for an icon, whether the mask bit of (x, y) is set.
    bool IsTransparent(int x, int y) const;

private:
    const BYTE* RowOf(const BYTE* pRows, int nStride, int y) const;

    std::span<const BYTE> m_colours;
    const BYTE* m_pColourRows{nullptr};
    const BYTE* m_pMaskRows{nullptr};
    int m_nWidth{0};
    int m_nHeight{0};
    int m_nBitCount{0};
    int m_nColourStride{0};
    int m_nMaskStride{0};
    bool m_bBottomUp{true};
};
