// RGBA images to and from PNG files.
#pragma once

#include "res/export/DibImage.h"

#include <optional>
#include <string>

bool WritePng(const std::string& path, const RGBA_IMAGE& image);
std::optional<RGBA_IMAGE> ReadPng(const std::string& path);
