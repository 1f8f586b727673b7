// Icon groups: the directory that names each image by size, looked up for boxes of any
// size, and the image it picks decoded. Input: the box's width and height (bytes), the
// group as a part, then up to four images, each its resource number (a word) and a part.
#include "fuzz/FuzzInput.h"
#include "platform/resource/IconDirectory.h"
#include "platform/resource/Resources.h"
#include "platform/resource/RgbaImage.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {
constexpr WORD GROUP_ID = 1;
constexpr int MAX_IMAGES = 4;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize) {
    CFuzzInput input(pData, nSize);
    const int nWidth = input.Byte(), nHeight = input.Byte();
    const std::span<const BYTE> group = input.Part();
    std::vector<RESOURCE_ENTRY> entries{{RT_GROUP_ICON, GROUP_ID, LANG_ANY, group.data(), group.size()}};
    for (int i = 0; i < MAX_IMAGES; ++i) {
        const WORD wId = input.Word();
        const std::span<const BYTE> image = input.Part();
        entries.push_back(RESOURCE_ENTRY{RT_ICON, wId, LANG_ANY, image.data(), image.size()});
    }
    const CResourceModule module(entries);

    if (FindProgramIconGroup() == 0) std::abort();
    for (const int nSide : {nWidth, nHeight, 16, 32, ICON_MAX_SIDE}) {
        const std::span<const BYTE> image = FindIconImage(GROUP_ID, nSide, nHeight);
        if (image.empty()) continue;
        const bool bInside =
            std::any_of(entries.begin() + 1, entries.end(), [&](const RESOURCE_ENTRY& entry) {
                return image.data() == entry.pData && image.size() == entry.nSize;
            });
        if (!bInside) std::abort(); // only ever one of the registered images
        (void)DecodeIconImage(image);
    }
    return 0;
}
