/*
 * Picks one image out of an icon group. The directory is checked to hold all the entries it
 * counts, the entries are compared by area in one pass, and the chosen entry's icon number leads
 * to a second resource lookup.
 */
#include "platform/window/IconResource.h"

#include "platform/resource/Resources.h"

#include <cstddef>

namespace {

// Group directory: WORD reserved, WORD type (1 = icon), WORD count, then the entries.
constexpr std::size_t DIRECTORY_HEADER_SIZE = 6;
// Entry: BYTE width, BYTE height (0 = 256), BYTE colours, BYTE reserved, WORD planes,
// WORD bits per pixel, DWORD bytes, WORD icon number.
constexpr std::size_t DIRECTORY_ENTRY_SIZE = 14;
constexpr std::size_t ENTRY_ICON_ID_OFFSET = 12;
constexpr WORD ICON_TYPE = 1;

WORD ReadWord(std::span<const BYTE> bytes, std::size_t nOffset) {
    // Low byte first: 01 02 reads as 0x0201. Callers check beforehand that both bytes exist.
    return static_cast<WORD>(bytes[nOffset] | (bytes[nOffset + 1] << 8));
}

int Side(BYTE nStored) { return nStored == 0 ? 256 : nStored; }

} // namespace

std::span<const BYTE> FindIconImage(WORD wGroupID, int nWidth, int nHeight) {
    const std::span<const BYTE> group = FindResource(RT_GROUP_ICON, wGroupID);
    if (group.size() < DIRECTORY_HEADER_SIZE || ReadWord(group, 2) != ICON_TYPE) return {};
    const std::size_t nCount = ReadWord(group, 4);
    // Two entries need 6 + 2 * 14 = 34 bytes; a shorter group is refused before an entry is read.
    if (group.size() < DIRECTORY_HEADER_SIZE + nCount * DIRECTORY_ENTRY_SIZE) return {};
    int nBestFit = -1, nBestFitArea = 0, nSmallest = -1, nSmallestArea = 0;
    for (std::size_t i = 0; i < nCount; ++i) {
        const std::span<const BYTE> entry = group.subspan(DIRECTORY_HEADER_SIZE + i * DIRECTORY_ENTRY_SIZE);
        const int w = Side(entry[0]), h = Side(entry[1]), nArea = w * h;
        // Of 16, 32 and 48 pixel squares, a 32 x 32 box takes the 32. On equal areas the earlier
        // entry stays, as both comparisons are strict.
        if (w <= nWidth && h <= nHeight && nArea > nBestFitArea) nBestFit = int(i), nBestFitArea = nArea;
        if (nSmallest < 0 || nArea < nSmallestArea) nSmallest = int(i), nSmallestArea = nArea;
    }
    const int nChosen = nBestFit >= 0 ? nBestFit : nSmallest;
    // Both indexes are still -1 only when the directory counts no entries.
    if (nChosen < 0) return {};
    const std::size_t nEntry = DIRECTORY_HEADER_SIZE + std::size_t(nChosen) * DIRECTORY_ENTRY_SIZE;
    return FindResource(RT_ICON, ReadWord(group, nEntry + ENTRY_ICON_ID_OFFSET));
}
