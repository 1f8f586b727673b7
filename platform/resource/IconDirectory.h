// Icons from the resources: an RT_GROUP_ICON directory names its RT_ICON images by size.
//
// The directory is a 6-byte header (reserved 0, type 1 for icons, image count), then one
// 14-byte entry per image: width and height (0 meaning 256), colour count, reserved,
// planes, bits per pixel, the image's size in bytes and the number of its RT_ICON resource.
#pragma once

#include "platform/base/Types.h"

#include <span>

// The largest side an icon directory can name.
constexpr int ICON_MAX_SIDE = 256;

// The image of icon group wGroupID that fits a nWidth x nHeight box best: the largest
// no bigger than the box, or else the smallest. Empty when there is no such group.
std::span<const BYTE> FindIconImage(WORD wGroupID, int nWidth, int nHeight);

// The program's own icon group: the lowest-numbered one registered, the one the
// platform's shell shows for a program. 0 when the program registers none.
WORD FindProgramIconGroup();
