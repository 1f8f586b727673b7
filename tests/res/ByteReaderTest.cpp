// The reader every resource parser uses: little-endian fields, and no read past the end.
#include "platform/resource/ByteReader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

namespace {

// Offsets 4 to 7 hold a UTF-16 "A" and its zero. The last byte stands alone at offset 8, so a word
// read there runs out half way.
constexpr BYTE BYTES[] = {0x34, 0x12, 0x78, 0x56, 0x41, 0x00, 0x00, 0x00, 0xFF};

struct READ_CASE {
    const char* pszName;
    std::function<DWORD(CByteReader&)> read;
    DWORD expected;
    bool bFailed;
    std::size_t nPosAfter{0}; // checked for the reads that fit
};

TEST(ByteReaderTest, FieldsAreLittleEndianAndAReadPastTheEndGivesZeroAndFails) {
    const READ_CASE cases[] = {
        {"word", [](CByteReader& r) { return r.Word(); }, 0x1234, false, 2},
        {"dword", [](CByteReader& r) { return r.DWord(); }, 0x56781234, false, 4},
        {"short is signed",
         [](CByteReader& r) {
             r.Skip(7);
             // Offsets 7 and 8 make 0xFF00, which is -256 as a short. Going through LONG keeps the
             // sign, so the DWORD is 0xFFFFFF00; an unsigned read would give 0x0000FF00.
             return DWORD(LONG(r.Short()));
         },
         0xFFFFFF00, false, 9},
        {"text up to and past its zero",
         [](CByteReader& r) {
             r.Skip(4);
             return DWORD(r.Text() == u"A");
         },
         1, false, 8},
        {"at an offset, in place", [](CByteReader& r) { return r.DWordAt(2); }, 0x00415678, false, 0},
        {"align from an odd place",
         [](CByteReader& r) {
             r.Skip(5);
             // Five rounds up to 8, the next multiple of four.
             r.AlignDWord();
             return DWORD{0};
         },
         0, false, 8},
        {"one byte past the last",
         [](CByteReader& r) {
             r.Skip(8);
             // C++ leaves the order of the two calls open, but the sum is the same: one gives
             // 0xFF, the other 0.
             return DWORD(r.Byte() + r.Byte());
         },
         0xFF, true},
        {"word over the end",
         [](CByteReader& r) {
             r.Skip(8);
             return DWORD(r.Word());
         },
         0, true},
        {"dword over the end", [](CByteReader& r) { return r.DWordAt(6); }, 0, true},
        {"offset far past the end", [](CByteReader& r) { return DWORD(r.WordAt(SIZE_MAX - 1)); }, 0, true},
        {"skip past the end",
         [](CByteReader& r) {
             r.Skip(10);
             // The value is the lambda's own, so only the check of Failed() tests this case.
             return DWORD{0};
         },
         0, true},
        {"text with no zero",
         [](CByteReader& r) {
             r.Skip(8);
             return DWORD(r.Text().size());
         },
         0, true},
    };
    for (const READ_CASE& c : cases) {
        SCOPED_TRACE(c.pszName);
        // A new reader for each case, so position and failure don't carry over.
        CByteReader reader(BYTES);
        EXPECT_EQ(c.read(reader), c.expected);
        EXPECT_EQ(reader.Failed(), c.bFailed);
        if (!c.bFailed) {
            EXPECT_EQ(reader.Pos(), c.nPosAfter);
        }
    }
}

} // namespace
