/*
 * Turns DIB and icon bytes into plain RGBA pixels through CDib, and cuts out or enlarges images
 * already decoded. Both decoders share one routine and differ in the flag it hands to CDib::Parse.
 * Each result is a new image built by appending pixels row by row, so the order of the loops is
 * the layout that At relies on.
 */
#include "platform/resource/RgbaImage.h"

#include "platform/resource/Dib.h"

namespace {

constexpr BYTE OPAQUE = 255;

std::optional<RGBA_IMAGE> Decode(std::span<const BYTE> bytes, bool bIcon) {
    CDib dib;
    if (!dib.Parse(bytes, bIcon)) return std::nullopt;
    RGBA_IMAGE image{dib.Width(), dib.Height(), {}};
    image.pixels.reserve(std::size_t(image.nWidth) * image.nHeight * 4);
    for (int y = 0; y < dib.Height(); ++y) {
        for (int x = 0; x < dib.Width(); ++x) {
            // Tested before the colour is read, so images that differ only under the mask decode
            // to equal pixels.
            if (dib.IsTransparent(x, y)) {
                image.pixels.insert(image.pixels.end(), {0, 0, 0, 0});
                continue;
            }
            const COLOR c = dib.PixelAt(x, y);
            image.pixels.insert(image.pixels.end(), {c.r, c.g, c.b, OPAQUE});
        }
    }
    return image;
}

} // namespace

std::optional<RGBA_IMAGE> DecodeDib(std::span<const BYTE> dib) { return Decode(dib, false); }

std::optional<RGBA_IMAGE> DecodeIconImage(std::span<const BYTE> iconImage) { return Decode(iconImage, true); }

RGBA_IMAGE CropImage(const RGBA_IMAGE& image, int x, int y, int nWidth, int nHeight) {
    RGBA_IMAGE part{nWidth, nHeight, {}};
    for (int row = y; row < y + nHeight; ++row) {
        const BYTE* pFirst = image.At(x, row);
        part.pixels.insert(part.pixels.end(), pFirst, pFirst + std::size_t(nWidth) * 4);
    }
    return part;
}

RGBA_IMAGE EnlargeImage(const RGBA_IMAGE& image, int nScale) {
    RGBA_IMAGE large{image.nWidth * nScale, image.nHeight * nScale, {}};
    large.pixels.reserve(std::size_t(large.nWidth) * large.nHeight * 4);
    for (int y = 0; y < large.nHeight; ++y) {
        for (int x = 0; x < large.nWidth; ++x) {
            // Integer division finds the source pixel: at nScale 3, columns 3, 4 and 5 all read
            // source column 1.
            const BYTE* pPixel = image.At(x / nScale, y / nScale);
            large.pixels.insert(large.pixels.end(), pPixel, pPixel + 4);
        }
    }
    return large;
}
