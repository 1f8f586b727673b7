// String resources: blocks of sixteen counted UTF-16 strings, looked up by number. Input:
// three numbers to look up (words), then up to three blocks, each its block number (a
// word) and a part.
#include "fuzz/FuzzInput.h"
#include "platform/resource/Resources.h"
#include "platform/string/CString.h"

#include <cstdlib>
#include <vector>

namespace {
constexpr int MAX_BLOCKS = 3;
constexpr int LOOKUPS = 3;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize) {
    CFuzzInput input(pData, nSize);
    UINT anIds[LOOKUPS];
    for (UINT& nId : anIds)
        nId = input.Word();
    std::vector<RESOURCE_ENTRY> entries;
    for (int i = 0; i < MAX_BLOCKS; ++i) {
        const WORD wBlock = input.Word();
        const std::span<const BYTE> block = input.Part();
        entries.push_back(RESOURCE_ENTRY{RT_STRING, wBlock, LANG_ANY, block.data(), block.size()});
    }
    const CResourceModule module(entries);
    for (UINT nId : anIds) {
        CString str(u"unchanged");
        const BOOL bLoaded = str.LoadString(nId);
        if (!bLoaded && str != u"unchanged") std::abort();
        if (bLoaded && static_cast<std::size_t>(str.GetLength()) * 2 > nSize) std::abort();
    }
    return 0;
}
