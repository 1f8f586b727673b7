// Writing PNG files: screenshots of the painter's surfaces and the exported desktop icons.
#pragma once

#include "platform/resource/RgbaImage.h"

#include <string>

// What the file keeps of each pixel: its colour, or its colour and alpha.
enum class PNG_CHANNELS {
    Rgb,
    Rgba,
};

// Writes image to path as 8-bit RGB or RGBA, through a temporary file beside it that is
// renamed into place, so a reader never sees half an image. False on any failure.
bool WritePng(const std::string& path, const RGBA_IMAGE& image, PNG_CHANNELS channels = PNG_CHANNELS::Rgba);
