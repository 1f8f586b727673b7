/*
 * Turns palette bitmaps and icon images into top-down RGBA pixels, and cuts or scales such
 * pictures. Both decoders start with ReadLayout, which turns the header into offsets and compares
 * the buffer's size with what they need before a pixel is read. StoredRow then hides the stored
 * row order and PixelBits unpacks the fields, for colour rows and icon mask alike.
 */
#include "res/export/DibImage.h"

#include <cstdlib>

namespace {

constexpr std::size_t INFO_HEADER_SIZE = 40;
constexpr BYTE OPAQUE = 255;

// Little-endian, lowest byte first: 28 00 00 00 reads as 40. Each byte is widened before its
// shift, since a promoted BYTE is a signed int and a shift by 24 could reach its sign bit.
DWORD ReadDWord(std::span<const BYTE> bytes, std::size_t nAt) {
    return static_cast<DWORD>(bytes[nAt]) | static_cast<DWORD>(bytes[nAt + 1]) << 8 |
           static_cast<DWORD>(bytes[nAt + 2]) << 16 | static_cast<DWORD>(bytes[nAt + 3]) << 24;
}
WORD ReadWord(std::span<const BYTE> bytes, std::size_t nAt) {
    return static_cast<WORD>(bytes[nAt] | bytes[nAt + 1] << 8);
}

// Rounds the row's bits up to whole 32-bit units: 10 pixels of 4 bits are 40 bits, so two units, 8
// bytes.
std::size_t RowBytes(int nWidth, int nBits) {
    return static_cast<std::size_t>((nWidth * nBits + 31) / 32 * 4);
}

// The nBits-wide field of pixel x in a row, leftmost pixel in the highest bits.
unsigned PixelBits(const BYTE* pRow, int x, int nBits) {
    // For 4-bit pixels, x = 3 starts at bit 12: byte 1, shift 0, the low half. Widths of 1, 4 and
    // 8 divide a byte evenly, so a field never spans two.
    const int nBit = x * nBits;
    const int nShift = 8 - nBits - nBit % 8;
    return (pRow[nBit / 8] >> nShift) & ((1u << nBits) - 1);
}

struct DIB_LAYOUT {
    int nWidth{0};
    int nHeight{0}; // of the stored colour rows
    bool bBottomUp{true};
    int nBits{0};
    std::size_t nColors{0};
    std::size_t nRowsAt{0}; // offset of the first stored row
};

std::optional<DIB_LAYOUT> ReadLayout(std::span<const BYTE> dib, bool bIcon) {
    if (dib.size() < INFO_HEADER_SIZE || ReadDWord(dib, 0) != INFO_HEADER_SIZE) return std::nullopt;
    DIB_LAYOUT layout;
    layout.nWidth = static_cast<LONG>(ReadDWord(dib, 4));
    const LONG nHeight = static_cast<LONG>(ReadDWord(dib, 8));
    layout.bBottomUp = nHeight > 0;
    // An icon header saying 64 means 32 colour rows and 32 mask rows. A height of 0, or 1 for an
    // icon, ends as 0 here and is refused below.
    layout.nHeight = std::abs(nHeight) / (bIcon ? 2 : 1);
    layout.nBits = ReadWord(dib, 14);
    if (ReadWord(dib, 12) != 1 || ReadDWord(dib, 16) != 0) return std::nullopt; // planes, compression
    if (layout.nBits != 1 && layout.nBits != 4 && layout.nBits != 8) return std::nullopt;
    const DWORD dwUsed = ReadDWord(dib, 32);
    // A zero count means the full table for the depth: 16 colours at 4 bits.
    layout.nColors = dwUsed != 0 ? dwUsed : std::size_t{1} << layout.nBits;
    layout.nRowsAt = INFO_HEADER_SIZE + 4 * layout.nColors;
    if (layout.nWidth <= 0 || layout.nHeight <= 0) return std::nullopt;
    // For a 32 x 32 icon of 4 bits with 16 colours: 40 + 64 for header and table, 512 for colour
    // rows and 128 for the mask, 744 bytes in all.
    std::size_t nNeed = layout.nRowsAt + RowBytes(layout.nWidth, layout.nBits) * layout.nHeight;
    if (bIcon) nNeed += RowBytes(layout.nWidth, 1) * layout.nHeight;
    if (dib.size() < nNeed) return std::nullopt;
    return layout;
}

const BYTE* StoredRow(std::span<const BYTE> dib, const DIB_LAYOUT& layout, std::size_t nFirstAt, int nBits,
                      int y) {
    const int nStored = layout.bBottomUp ? layout.nHeight - 1 - y : y;
    return dib.data() + nFirstAt + RowBytes(layout.nWidth, nBits) * static_cast<std::size_t>(nStored);
}

RGBA_IMAGE DecodeColors(std::span<const BYTE> dib, const DIB_LAYOUT& layout) {
    RGBA_IMAGE image{layout.nWidth, layout.nHeight, {}};
    image.pixels.reserve(static_cast<std::size_t>(layout.nWidth * layout.nHeight * 4));
    for (int y = 0; y < layout.nHeight; ++y) {
        const BYTE* pRow = StoredRow(dib, layout, layout.nRowsAt, layout.nBits, y);
        for (int x = 0; x < layout.nWidth; ++x) {
            const unsigned nIndex = PixelBits(pRow, x, layout.nBits);
            // An index beyond a shortened colour table takes entry 0 instead of reading row data
            // as a colour. Entries are stored blue, green, red, hence the reversed offsets below.
            const std::size_t nEntry = INFO_HEADER_SIZE + 4 * (nIndex < layout.nColors ? nIndex : 0);
            image.pixels.insert(image.pixels.end(), {dib[nEntry + 2], dib[nEntry + 1], dib[nEntry], OPAQUE});
        }
    }
    return image;
}

} // namespace

std::optional<RGBA_IMAGE> DecodeDib(std::span<const BYTE> dib) {
    const std::optional<DIB_LAYOUT> layout = ReadLayout(dib, false);
    if (!layout) return std::nullopt;
    return DecodeColors(dib, *layout);
}

std::optional<RGBA_IMAGE> DecodeIconImage(std::span<const BYTE> image) {
    const std::optional<DIB_LAYOUT> layout = ReadLayout(image, true);
    if (!layout) return std::nullopt;
    RGBA_IMAGE decoded = DecodeColors(image, *layout);
    const std::size_t nMaskAt = layout->nRowsAt + RowBytes(layout->nWidth, layout->nBits) * layout->nHeight;
    for (int y = 0; y < layout->nHeight; ++y) {
        const BYTE* pRow = StoredRow(image, *layout, nMaskAt, 1, y);
        for (int x = 0; x < layout->nWidth; ++x) {
            if (PixelBits(pRow, x, 1) == 0) continue;
            BYTE* pPixel = &decoded.pixels[static_cast<std::size_t>((y * layout->nWidth + x) * 4)];
            // The colour is cleared along with the alpha, so transparent pixels compare equal
            // whatever palette entry lay under the mask.
            pPixel[0] = pPixel[1] = pPixel[2] = pPixel[3] = 0;
        }
    }
    return decoded;
}

// The rectangle must lie inside the image: neither this loop nor At checks bounds.
RGBA_IMAGE CropImage(const RGBA_IMAGE& image, int x, int y, int nWidth, int nHeight) {
    RGBA_IMAGE part{nWidth, nHeight, {}};
    for (int row = y; row < y + nHeight; ++row) {
        const BYTE* pFirst = image.At(x, row);
        part.pixels.insert(part.pixels.end(), pFirst, pFirst + nWidth * 4);
    }
    return part;
}

RGBA_IMAGE EnlargeImage(const RGBA_IMAGE& image, int nScale) {
    RGBA_IMAGE large{image.nWidth * nScale, image.nHeight * nScale, {}};
    large.pixels.reserve(static_cast<std::size_t>(large.nWidth * large.nHeight * 4));
    for (int y = 0; y < large.nHeight; ++y) {
        // Integer division repeats the source pixel: with nScale 3, columns 0 to 2 read source
        // column 0, and 3 to 5 read column 1.
        for (int x = 0; x < large.nWidth; ++x) {
            const BYTE* pPixel = image.At(x / nScale, y / nScale);
            large.pixels.insert(large.pixels.end(), pPixel, pPixel + 4);
        }
    }
    return large;
}
