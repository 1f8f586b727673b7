// Reading a packed DIB: the header fields at their fixed offsets, then pixels by index.
#include "platform/resource/Dib.h"

#include "platform/resource/ByteReader.h"

#include <cstdlib>

namespace {

constexpr std::size_t INFO_HEADER_SIZE = 40;
constexpr std::size_t COLOUR_ENTRY_SIZE = 4; // blue, green, red, unused
constexpr DWORD BI_RGB = 0;                  // uncompressed
// Far beyond any image the program draws; keeps every size computation in range.
constexpr LONG MAX_SIDE = 4096;

// Bytes in one row of nWidth pixels at nBitCount bits, padded to whole 4-byte words.
int RowStride(int nWidth, int nBitCount) { return ((nWidth * nBitCount + 31) / 32) * 4; }

int IndexAt(const BYTE* pRow, int x, int nBitCount) {
    int nBit = x * nBitCount;
    int nShift = 8 - nBitCount - (nBit % 8);
    return (pRow[nBit / 8] >> nShift) & ((1 << nBitCount) - 1);
}

} // namespace

bool CDib::Parse(std::span<const BYTE> dib, bool bIcon) {
    *this = CDib{};
    if (dib.size() < INFO_HEADER_SIZE) return false;
    CByteReader header(dib);
    DWORD nHeaderSize = header.DWordAt(0);
    LONG nWidth = static_cast<LONG>(header.DWordAt(4));
    LONG nHeight = static_cast<LONG>(header.DWordAt(8));
    int nBitCount = header.WordAt(14);
    DWORD nCompression = header.DWordAt(16);
    DWORD nColoursUsed = header.DWordAt(32);
    if (nHeaderSize < INFO_HEADER_SIZE || nHeaderSize > dib.size() || nCompression != BI_RGB) return false;
    if (nBitCount != 1 && nBitCount != 4 && nBitCount != 8) return false;
    // Compared before std::abs, which the lowest LONG would overflow.
    if (nWidth <= 0 || nWidth > MAX_SIDE || nHeight == 0 || nHeight < -MAX_SIDE || nHeight > MAX_SIDE)
        return false;
    // An icon's header counts the colour rows and the mask rows together.
    bool bBottomUp = nHeight > 0;
    int nRows = std::abs(nHeight);
    if (bIcon && (!bBottomUp || nRows % 2 != 0)) return false;
    if (bIcon) nRows /= 2;

    std::size_t nColours = nColoursUsed ? nColoursUsed : (std::size_t{1} << nBitCount);
    if (nColours > (std::size_t{1} << nBitCount)) return false;
    std::size_t nTableEnd = nHeaderSize + nColours * COLOUR_ENTRY_SIZE;
    int nColourStride = RowStride(nWidth, nBitCount);
    int nMaskStride = bIcon ? RowStride(nWidth, 1) : 0;
    std::size_t nEnd = nTableEnd + std::size_t(nColourStride + nMaskStride) * nRows;
    if (nEnd > dib.size()) return false;

    m_colours = dib.subspan(nHeaderSize, nColours * COLOUR_ENTRY_SIZE);
    m_pColourRows = dib.data() + nTableEnd;
    m_pMaskRows = bIcon ? m_pColourRows + std::size_t(nColourStride) * nRows : nullptr;
    m_nWidth = nWidth;
    m_nHeight = nRows;
    m_nBitCount = nBitCount;
    m_nColourStride = nColourStride;
    m_nMaskStride = nMaskStride;
    m_bBottomUp = bBottomUp;
    return true;
}

const BYTE* CDib::RowOf(const BYTE* pRows, int nStride, int y) const {
    int nStored = m_bBottomUp ? m_nHeight - 1 - y : y;
    return pRows + std::size_t(nStored) * nStride;
}

COLOR CDib::PixelAt(int x, int y) const {
    std::size_t nIndex = IndexAt(RowOf(m_pColourRows, m_nColourStride, y), x, m_nBitCount);
    // An index past a short colour table has no colour of its own: black.
    if ((nIndex + 1) * COLOUR_ENTRY_SIZE > m_colours.size()) return COLOR{};
    const BYTE* pEntry = m_colours.data() + nIndex * COLOUR_ENTRY_SIZE;
    return COLOR{pEntry[2], pEntry[1], pEntry[0]};
}

bool CDib::IsTransparent(int x, int y) const {
    if (!m_pMaskRows) return false;
    return IndexAt(RowOf(m_pMaskRows, m_nMaskStride, y), x, 1) != 0;
}
