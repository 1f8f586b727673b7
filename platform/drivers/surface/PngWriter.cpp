// PNG writing with libpng's simplified interface, from an RGB copy of the surface.
#include "platform/drivers/surface/PngWriter.h"

#include <SDL_surface.h>
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr int RGB_BYTES = 3;

// Unpacks each 32-bit pixel into red, green and blue bytes, dropping the top byte: 0x00FF8040
// becomes 255, 128, 64.
std::vector<png_byte> ToRgb(const SDL_Surface* pSurface) {
    std::vector<png_byte> rgb(std::size_t(pSurface->w) * pSurface->h * RGB_BYTES);
    png_byte* pOut = rgb.data();
    for (int y = 0; y < pSurface->h; ++y) {
        // Pitch is in bytes and may exceed four per pixel, so the row is located by byte offset
        // before the cast to words.
        const auto* pRow = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(pSurface->pixels) + std::size_t(y) * pSurface->pitch);
        for (int x = 0; x < pSurface->w; ++x) {
            *pOut++ = png_byte(pRow[x] >> 16);
            *pOut++ = png_byte(pRow[x] >> 8);
            *pOut++ = png_byte(pRow[x]);
        }
    }
    return rgb;
}

} // namespace

bool WritePng(const SDL_Surface* pSurface, const std::string& path) {
    if (!pSurface || pSurface->w <= 0 || pSurface->h <= 0 || path.empty()) return false;
    std::vector<png_byte> rgb = ToRgb(pSurface);
    // libpng's simplified interface needs the structure zeroed and its version set before the
    // write call.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(pSurface->w);
    image.height = png_uint_32(pSurface->h);
    image.format = PNG_FORMAT_RGB;
    std::string temporary = path + ".tmp";
    // A row stride of 0 tells libpng that rows follow each other without padding, as ToRgb packs
    // them.
    bool bWritten = png_image_write_to_file(&image, temporary.c_str(), 0, rgb.data(), 0, nullptr) != 0;
    png_image_free(&image);
    if (bWritten && std::rename(temporary.c_str(), path.c_str()) == 0) return true;
    // Reached when either the write or the rename failed; a failed write has not touched path.
    std::remove(temporary.c_str());
    return false;
}
