// The program's icon at the sizes desktops look for, made from its icon group's images:
// the same pictures for the desktop's icon theme (tools/icon-export) and on its windows.
#pragma once

#include "platform/resource/RgbaImage.h"

#include <array>
#include <optional>

// The sizes of the icon theme's hicolor folders the program is exported into.
constexpr std::array<int, 6> PROGRAM_ICON_SIZES{16, 32, 48, 64, 128, 256};

// The icon nSize pixels square: the largest of the program's icon images whose side
// divides nSize, each pixel made a square of the quotient, so the pixel-art stays crisp.
// nullopt when no image divides it, or the program has no icon.
std::optional<RGBA_IMAGE> ProgramIconOfSize(int nSize);
