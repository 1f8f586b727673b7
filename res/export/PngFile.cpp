// Through libpng's simplified interface: whole images, 8-bit RGBA.
#include "res/export/PngFile.h"

#include <png.h>

bool WritePng(const std::string& path, const RGBA_IMAGE& image) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.nWidth);
    png.height = static_cast<png_uint_32>(image.nHeight);
    png.format = PNG_FORMAT_RGBA;
    // The zero row stride tells libpng that rows are packed without gaps, as RGBA_IMAGE holds
    // them.
    const int bOk = png_image_write_to_file(&png, path.c_str(), 0, image.pixels.data(), 0, nullptr);
    png_image_free(&png);
    return bOk != 0;
}

std::optional<RGBA_IMAGE> ReadPng(const std::string& path) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) return std::nullopt;
    // Set only after the header is read, which fills in the file's own format. Overriding it makes
    // libpng convert any PNG to four channels, and PNG_IMAGE_SIZE below then counts four bytes a
    // pixel.
    png.format = PNG_FORMAT_RGBA;
    RGBA_IMAGE image{static_cast<int>(png.width), static_cast<int>(png.height), {}};
    image.pixels.resize(PNG_IMAGE_SIZE(png));
    const int bOk = png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr);
    png_image_free(&png);
    if (!bOk) return std::nullopt;
    return image;
}
