// Reading PNG files back into RGBA images: the screenshots and exported icons, as the
// tests check them.
#pragma once

#include "platform/resource/RgbaImage.h"

#include <optional>
#include <string>

// Any PNG as 8-bit RGBA; nullopt when the file cannot be read as one.
std::optional<RGBA_IMAGE> ReadPng(const std::string& path);
