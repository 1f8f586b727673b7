// PNG writing with libpng's simplified interface, from whole images in memory.
#include "platform/png/PngWriter.h"

#include <png.h>

#include <cstdio>
#include <vector>

namespace {

// The image's pixels without their alpha bytes.
std::vector<png_byte> DropAlpha(const RGBA_IMAGE& image) {
    std::vector<png_byte> rgb;
    rgb.reserve(image.pixels.size() / 4 * 3);
    // Takes whole pixels only: 8 bytes give i = 0 and 4, hence 6 bytes out, and a trailing group
    // of fewer than 4 is skipped.
    for (std::size_t i = 0; i + 3 < image.pixels.size(); i += 4)
        rgb.insert(rgb.end(), {image.pixels[i], image.pixels[i + 1], image.pixels[i + 2]});
    return rgb;
}

bool WriteFile(const std::string& path, const RGBA_IMAGE& image, PNG_CHANNELS channels) {
    // Stays empty for Rgba; for Rgb it must live until the write ends, as pPixels points into it.
    const std::vector<png_byte> rgb =
        channels == PNG_CHANNELS::Rgb ? DropAlpha(image) : std::vector<png_byte>{};
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = png_uint_32(image.nWidth);
    png.height = png_uint_32(image.nHeight);
    png.format = channels == PNG_CHANNELS::Rgb ? PNG_FORMAT_RGB : PNG_FORMAT_RGBA;
    const png_byte* pPixels = channels == PNG_CHANNELS::Rgb ? rgb.data() : image.pixels.data();
    // The row stride of 0 tells libpng that rows are packed without padding.
    const bool bWritten = png_image_write_to_file(&png, path.c_str(), 0, pPixels, 0, nullptr) != 0;
    png_image_free(&png);
    return bWritten;
}

} // namespace

bool WritePng(const std::string& path, const RGBA_IMAGE& image, PNG_CHANNELS channels) {
    if (image.nWidth <= 0 || image.nHeight <= 0 || path.empty()) return false;
    // Keeps libpng from reading past the buffer: 2 by 3 pixels need exactly 24 bytes. The cast
    // comes first so the product is not computed in int.
    if (image.pixels.size() != std::size_t(image.nWidth) * image.nHeight * 4) return false;
    const std::string temporary = path + ".tmp";
    if (WriteFile(temporary, image, channels) && std::rename(temporary.c_str(), path.c_str()) == 0)
        return true;
    // Reached when either the write or the rename failed.
    std::remove(temporary.c_str());
    return false;
}
