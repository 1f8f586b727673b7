// Bitmaps and icon images: the DIB decoder, the RGBA decoding built on it, and the
// painter drawing any part of them, at any whole scale, anywhere near a small surface.
// Input: flags (bit 0 an icon, bits 1-2 the scale less one), x, y, the source rectangle
// (signed 16-bit words), then the image.
#include "fuzz/FuzzInput.h"
#include "platform/drivers/surface/FontCache.h"
#include "platform/drivers/surface/SurfacePainter.h"
#include "platform/resource/Dib.h"
#include "platform/resource/RgbaImage.h"

#include <cstdlib>

namespace {
constexpr int SURFACE_SIDE = 48;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize) {
    CFuzzInput input(pData, nSize);
    const BYTE bFlags = input.Byte();
    const bool bIcon = bFlags & 1;
    const int nScale = 1 + ((bFlags >> 1) & 3);
    const int x = static_cast<short>(input.Word()), y = static_cast<short>(input.Word());
    const RECT src{static_cast<short>(input.Word()), static_cast<short>(input.Word()),
                   static_cast<short>(input.Word()), static_cast<short>(input.Word())};
    const std::span<const BYTE> dib = input.Rest();

    CDib image;
    if (image.Parse(dib, bIcon)) {
        // Every pixel the decoder says is there can be read.
        unsigned nSum = 0;
        for (int row = 0; row < image.Height(); ++row)
            for (int col = 0; col < image.Width(); ++col)
                nSum += image.PixelAt(col, row).r + image.IsTransparent(col, row);
        (void)nSum;
        const std::optional<RGBA_IMAGE> rgba = bIcon ? DecodeIconImage(dib) : DecodeDib(dib);
        if (!rgba || rgba->pixels.size() != std::size_t(image.Width()) * image.Height() * 4) std::abort();
    }

    static CFontCache s_fonts;
    CSurfacePainter painter(s_fonts);
    painter.SetPixelScale(nScale);
    SURFACE_PIXELS surface(SURFACE_SIDE, SURFACE_SIDE);
    painter.Begin(&surface);
    if (bIcon)
        painter.Icon(x, y, dib);
    else
        painter.Bitmap(x, y, dib, src);
    return 0;
}
