// printf-style formatting: any format string (UTF-16, the input's first part) with
// arguments of every kind in an order the input picks, and the substring operations at
// any index and count. Nothing is read outside the string or the arguments.
#include "fuzz/FuzzInput.h"
#include "platform/string/CString.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize) {
    CFuzzInput input(pData, nSize);
    const std::u16string format = input.Text16(input.Part());
    const std::u16string text = input.Text16(input.Part());
    const std::int64_t nSigned =
        static_cast<std::int64_t>(input.DWord() | (std::uint64_t(input.DWord()) << 32));
    const std::uint64_t uUnsigned = input.DWord();
    const char16_t ch = static_cast<char16_t>(input.Word());
    const int nIndex = static_cast<int>(input.DWord()), nCount = static_cast<int>(input.DWord());

    CString str;
    switch (input.Byte() % 4) {
    case 0:
        str.Format(format.c_str(), nSigned, uUnsigned, text.c_str(), ch);
        break;
    case 1:
        str.Format(format.c_str(), text.c_str(), ch, nSigned);
        break;
    case 2:
        str.Format(format.c_str(), CString(text), static_cast<int>(nSigned),
                   static_cast<unsigned>(uUnsigned));
        break;
    default:
        str.Format(format.c_str());
        break;
    }
    // The clamped substrings are parts of the string.
    const int nLength = str.GetLength();
    if (str.Left(nCount).GetLength() > nLength || str.Mid(nIndex, nCount).GetLength() > nLength ||
        str.Mid(nIndex).GetLength() > nLength || str.Right(nCount).GetLength() > nLength)
        std::abort();
    (void)str.GetAt(nIndex);
    return 0;
}
