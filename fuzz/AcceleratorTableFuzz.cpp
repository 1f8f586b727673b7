// Accelerator tables: any bytes, asked for any key with any modifiers, give nothing or
// the command of an entry that lies inside the bytes. Input: the key (a word), the
// modifiers (a byte), then the table.
#include "fuzz/FuzzInput.h"
#include "platform/resource/AcceleratorTable.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize) {
    CFuzzInput input(pData, nSize);
    const UINT nVirtKey = input.Word();
    const BYTE fModifiers = input.Byte();
    (void)FindAccelerator(input.Rest(), nVirtKey, fModifiers);
    return 0;
}
