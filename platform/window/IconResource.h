// Icons from the resources: an RT_GROUP_ICON directory names RT_ICON images by size.
#pragma once

#include "platform/base/Types.h"

#include <span>

// The image of icon group wGroupID that fits a nWidth x nHeight box best: the largest
// no bigger than the box, or else the smallest. Empty when there is no such group.
std::span<const BYTE> FindIconImage(WORD wGroupID, int nWidth, int nHeight);
