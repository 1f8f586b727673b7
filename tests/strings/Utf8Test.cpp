// UTF-8 to UTF-16 and back: well-formed text both ways, every kind of malformed UTF-8
// decoded to U+FFFD with the text after it kept.
#include "platform/string/Utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One row drives both directions: utf8 is decoded and compared with utf16, and only well-formed
// rows are encoded back.
struct UTF_CASE {
    const char* pszName;
    // Text holding a NUL needs an explicit length, as a plain literal would end there.
    std::string utf8;
    std::u16string utf16;
    bool bWellFormed; // then the UTF-16 also converts back to exactly these bytes
};

// A cut-off but so far valid sequence yields one U+FFFD, so E2 82 gives one; ED A0 80 gives three,
// because A0 may not follow ED and each byte then fails alone. For the pair, 1F4DE less 10000 is
// F4DE, whose upper bits 3D and lower ten bits 0DE make D83D DCDE.
const UTF_CASE UTF_CASES[] = {
    {"empty", "", u"", true},
    {"ASCII, keys and all", "123A*#", u"123A*#", true},
    {"NUL in its one-byte form", std::string("a\0b", 3), std::u16string(u"a\0b", 3), true},
    {"two bytes, lowest and highest", "\xC2\x80\xDF\xBF", u"\u0080\u07FF", true},
    {"three bytes, lowest and highest", "\xE0\xA0\x80\xEF\xBF\xBF", u"\u0800\uFFFF", true},
    {"three bytes either side of the surrogates", "\xED\x9F\xBF\xEE\x80\x80", u"\uD7FF\uE000", true},
    {"four bytes become a surrogate pair", "\xF0\x9F\x93\x9E", u"\U0001F4DE", true},
    {"four bytes, lowest and highest", "\xF0\x90\x80\x80\xF4\x8F\xBF\xBF", u"\U00010000\U0010FFFF", true},

    {"overlong NUL", "\xC0\x80", u"\uFFFD\uFFFD", false},
    {"overlong two bytes", "\xC1\xBF", u"\uFFFD\uFFFD", false},
    {"overlong three bytes", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD", false},
    {"overlong four bytes", "\xF0\x8F\xBF\xBF", u"\uFFFD\uFFFD\uFFFD\uFFFD", false},
    {"high surrogate in UTF-8", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD", false},
    {"low surrogate in UTF-8", "\xED\xBF\xBF", u"\uFFFD\uFFFD\uFFFD", false},
    {"past U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD", false},
    {"lead bytes that start nothing", "\xF5\xFF", u"\uFFFD\uFFFD", false},
    {"lone continuation byte", "a\x80z", u"a\uFFFDz", false},
    {"two bytes cut at the end", "a\xC3", u"a\uFFFD", false},
    {"three bytes cut at the end", "\xE2\x82", u"\uFFFD", false},
    {"four bytes cut at the end", "\xF0\x9F\x93", u"\uFFFD", false},
    {"cut short by the next character", "\xE2\x82!", u"\uFFFD!", false},
    {"cut short by the next sequence", "\xE2\xC3\xA9", u"\uFFFD\u00E9", false},
};

TEST(Utf8Test, EveryCaseDecodesAndWellFormedTextRoundTrips) {
    for (const UTF_CASE& c : UTF_CASES) {
        SCOPED_TRACE(c.pszName);
        EXPECT_EQ(Utf8ToUtf16(c.utf8), c.utf16);
        // Malformed rows cannot round-trip: U+FFFD encodes as EF BF BD, not as the bytes it
        // replaced.
        if (c.bWellFormed) {
            EXPECT_EQ(Utf16ToUtf8(c.utf16), c.utf8);
        }
    }
}

TEST(Utf8Test, UnpairedSurrogatesBecomeTheReplacementCharacter) {
    // The literals are split because b is a hex digit and would be read as part of the escape
    // before it.
    EXPECT_EQ(Utf16ToUtf8(u"a\xD800"
                          u"b"),
              "a\xEF\xBF\xBD"
              "b");
    // Low before high is no pair, so each half is replaced separately.
    EXPECT_EQ(Utf16ToUtf8(u"\xDC00\xD800"), "\xEF\xBF\xBD\xEF\xBF\xBD");
}

} // namespace
