// UTF-8 and UTF-16 both ways: any bytes as UTF-8, and any bytes as UTF-16 code units,
// become valid text, and valid text goes round unchanged.
#include "fuzz/FuzzInput.h"
#include "platform/string/Utf8.h"

#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize) {
    const std::string_view bytes(reinterpret_cast<const char*>(pData), nSize);
    const std::u16string text = Utf8ToUtf16(bytes);
    const std::string utf8 = Utf16ToUtf8(text);
    if (Utf8ToUtf16(utf8) != text || Utf16ToUtf8(Utf8ToUtf16(utf8)) != utf8) std::abort();

    CFuzzInput input(pData, nSize);
    const std::u16string units = input.Text16(input.Rest());
    const std::string fromUnits = Utf16ToUtf8(units);
    if (Utf16ToUtf8(Utf8ToUtf16(fromUnits)) != fromUnits) std::abort();
    // Only unpaired surrogates change on the way: a text without them comes back whole.
    if (Utf8ToUtf16(fromUnits).size() > units.size()) std::abort();
    return 0;
}
