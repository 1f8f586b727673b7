// Dialog templates: the reader takes any bytes and either refuses them or gives a
// template whose every string and item it read inside the bytes.
#include "platform/window/DialogTemplate.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize) {
    const std::optional<DIALOG_TEMPLATE> dialog = ParseDialogTemplate(std::span<const BYTE>(pData, nSize));
    if (!dialog) return 0;
    // Every item took at least its fixed 18 bytes, so the count is bounded by the input.
    if (dialog->items.size() * 18 > nSize) std::abort();
    return 0;
}
