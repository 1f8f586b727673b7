// Through libpng's simplified interface, which converts any PNG to the layout asked for.
#include "platform/png/PngReader.h"

#include <png.h>

std::optional<RGBA_IMAGE> ReadPng(const std::string& path) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) return std::nullopt;
    png.format = PNG_FORMAT_RGBA;
    RGBA_IMAGE image{static_cast<int>(png.width), static_cast<int>(png.height), {}};
    image.pixels.resize(PNG_IMAGE_SIZE(png));
    const bool bRead = png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr) != 0;
    png_image_free(&png);
    if (!bRead) return std::nullopt;
    return image;
}
