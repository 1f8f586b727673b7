// Version records: nested blocks of lengths, keys and values, searched for a key the
// input names. Input: the key (a part, UTF-16), then the record.
#include "fuzz/FuzzInput.h"
#include "platform/resource/VersionRecord.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize) {
    CFuzzInput input(pData, nSize);
    const std::u16string key = input.Text16(input.Part());
    const std::u16string value = ReadVersionString(input.Rest(), key);
    if (value.size() * 2 > nSize) std::abort();
    return 0;
}
