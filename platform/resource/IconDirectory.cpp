/*
 * Picks one image from an icon group by size and returns the bytes of its RT_ICON resource. The
 * directory's type and full length are checked first, then one pass over the entries tracks the
 * largest image that fits and the smallest overall, the second serving when none fits.
 */
#include "platform/resource/IconDirectory.h"

#include "platform/resource/ByteReader.h"
#include "platform/resource/Resources.h"

#include <cstddef>

namespace {

constexpr std::size_t DIRECTORY_HEADER_SIZE = 6;
constexpr std::size_t DIRECTORY_ENTRY_SIZE = 14;
constexpr std::size_t ENTRY_ICON_ID_OFFSET = 12;
constexpr WORD ICON_TYPE = 1;

int Side(BYTE nStored) { return nStored == 0 ? ICON_MAX_SIDE : nStored; }

} // namespace

std::span<const BYTE> FindIconImage(WORD wGroupID, int nWidth, int nHeight) {
    const std::span<const BYTE> group = FindResource(RT_GROUP_ICON, wGroupID);
    CByteReader reader(group);
    if (group.size() < DIRECTORY_HEADER_SIZE || reader.WordAt(2) != ICON_TYPE) return {};
    const std::size_t nCount = reader.WordAt(4);
    if (group.size() < DIRECTORY_HEADER_SIZE + nCount * DIRECTORY_ENTRY_SIZE) return {};
    int nBestFit = -1, nBestFitArea = 0, nSmallest = -1, nSmallestArea = 0;
    for (std::size_t i = 0; i < nCount; ++i) {
        const std::span<const BYTE> entry = group.subspan(DIRECTORY_HEADER_SIZE + i * DIRECTORY_ENTRY_SIZE);
        const int w = Side(entry[0]), h = Side(entry[1]), nArea = w * h;
        // Sizes 16, 32 and 48 in a 40 x 40 box choose 32; in an 8 x 8 box none fits and 16 is
        // taken. Equal areas keep the earlier entry.
        if (w <= nWidth && h <= nHeight && nArea > nBestFitArea) nBestFit = int(i), nBestFitArea = nArea;
        if (nSmallest < 0 || nArea < nSmallestArea) nSmallest = int(i), nSmallestArea = nArea;
    }
    const int nChosen = nBestFit >= 0 ? nBestFit : nSmallest;
    if (nChosen < 0) return {};
    const std::size_t nEntry = DIRECTORY_HEADER_SIZE + std::size_t(nChosen) * DIRECTORY_ENTRY_SIZE;
    return FindResource(RT_ICON, reader.WordAt(nEntry + ENTRY_ICON_ID_OFFSET));
}

WORD FindProgramIconGroup() { return LowestResourceId(RT_GROUP_ICON); }
