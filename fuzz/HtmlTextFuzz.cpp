// The help page as terminal text: any bytes, at any width (the first byte), give text
// that ends its last line.
#include "fuzz/FuzzInput.h"
#include "help/HtmlText.h"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize) {
    CFuzzInput input(pData, nSize);
    const int nWidth = input.Byte();
    const std::span<const BYTE> html = input.Rest();
    const std::string strText =
        HtmlToText(std::string_view(reinterpret_cast<const char*>(html.data()), html.size()), nWidth);
    if (!strText.empty() && strText.back() != '\n') __builtin_trap();
    return 0;
}
