// The string's operations as tables of cases: substrings that clamp at either end,
// formatting with each conversion and with missing or mistyped arguments, and string
// resources looked up in the registry.
#include "platform/string/CString.h"
#include "platform/resource/Resources.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Turns the text into a std::string that a failed check can print. Each UTF-16 unit gives one
// char, with '?' for those outside ASCII, so two different non-ASCII texts of equal length would
// compare equal; the cases that use it expect ASCII.
std::string Narrow(const CString& str) {
    std::string s;
    for (char16_t ch : str.Str())
        s += ch < 0x80 ? static_cast<char>(ch) : '?';
    return s;
}

struct SUBSTRING_CASE {
    const char* pszName;
    // A callable rather than a method pointer, so that one table can hold Left, Right and Mid with
    // either one or two arguments.
    std::function<CString(const CString&)> fnTake;
    const char16_t* pszExpected;
};

TEST(CStringTest, SubstringsClampAtEitherEnd) {
    const CString str(u"12345");
    // A negative start moves to 0 without shortening the count: Mid(-2, 2) gives "12", not an
    // empty string. Mid(4, 0x7FFFFFFF) gives "5", although start plus count would overflow an int.
    const std::vector<SUBSTRING_CASE> cases = {
        {"Left 2", [](const CString& s) { return s.Left(2); }, u"12"},
        {"Left 0", [](const CString& s) { return s.Left(0); }, u""},
        {"Left past end", [](const CString& s) { return s.Left(99); }, u"12345"},
        {"Left negative", [](const CString& s) { return s.Left(-3); }, u""},
        {"Mid 1,3", [](const CString& s) { return s.Mid(1, 3); }, u"234"},
        {"Mid count past end", [](const CString& s) { return s.Mid(3, 99); }, u"45"},
        {"Mid first past end", [](const CString& s) { return s.Mid(7, 2); }, u""},
        {"Mid negative first", [](const CString& s) { return s.Mid(-2, 2); }, u"12"},
        {"Mid negative count", [](const CString& s) { return s.Mid(1, -1); }, u""},
        {"Mid to end", [](const CString& s) { return s.Mid(2); }, u"345"},
        {"Mid huge count", [](const CString& s) { return s.Mid(4, 0x7FFFFFFF); }, u"5"},
        {"Right 2", [](const CString& s) { return s.Right(2); }, u"45"},
        {"Right past start", [](const CString& s) { return s.Right(99); }, u"12345"},
        {"Right negative", [](const CString& s) { return s.Right(-1); }, u""},
    };
    for (const SUBSTRING_CASE& c : cases)
        EXPECT_EQ(Narrow(c.fnTake(str)), Narrow(CString(c.pszExpected))) << c.pszName;
}

TEST(CStringTest, BuildAssignAppendAndIndex) {
    CString str;
    EXPECT_TRUE(str.IsEmpty());
    // An empty string still hands out a pointer to a terminator, not null.
    EXPECT_EQ(str.GetString()[0], u'\0');
    str = u"12";
    str += u'3';
    str += CString(u"#");
    str += u"AB";
    // The cast selects the text overload; appending null text adds nothing.
    str += static_cast<const char16_t*>(nullptr);
    EXPECT_EQ(str, u"123#AB");
    EXPECT_EQ(str.GetLength(), 6);
    EXPECT_EQ(str.GetAt(3), u'#');
    EXPECT_EQ(str[0], u'1');
    // Index 6 equals the length and -1 lies before the start; both read as 0 instead of touching
    // memory outside the text.
    EXPECT_EQ(str.GetAt(6), 0);
    EXPECT_EQ(str.GetAt(-1), 0);
    EXPECT_EQ(str.GetString()[6], u'\0');

    CString copy(str);
    copy += u'C';
    EXPECT_EQ(str, u"123#AB") << "a copy is its own value";
    EXPECT_EQ(CString(u"ab") + CString(u"cd"), u"abcd");
    // The second argument is a count of characters to take, and a negative count gives an empty
    // string.
    EXPECT_EQ(CString(u"abcdef", 3), u"abc");
    EXPECT_EQ(CString(u"abc", -1), u"");
    EXPECT_EQ(CString(static_cast<const char16_t*>(nullptr)), u"");

    // The source pointer lies inside the string being assigned, so its text must be taken before
    // the old buffer is overwritten or freed: "123#AB" from index 2 is "3#AB".
    str = str.GetString() + 2; // assigning part of its own text
    EXPECT_EQ(str, u"3#AB");
    // Appending may need a larger buffer while the source still points into the old one.
    str += str.GetString(); // appending its own text
    EXPECT_EQ(str, u"3#AB3#AB");
    str.Empty();
    EXPECT_TRUE(str.IsEmpty());
}

TEST(CStringTest, FormatConversions) {
    struct FORMAT_CASE {
        CString strResult;
        const char* pszExpected;
    };
    // Generic, so each argument reaches Format with its own type, which the cases for narrow, wide
    // and unsigned integers rely on.
    auto format = [](const char16_t* pszFormat, const auto&... args) {
        // Starts with text in place, so a Format that appended instead of replacing would leave
        // "old" in the result.
        CString str(u"old");
        str.Format(pszFormat, args...);
        return str;
    };
    const CString strText(u"text");
    // The sign counts towards the width: %05d of -42 is "-0042". A precision sets the least number
    // of digits before padding: %6.3d of -7 makes "-007", then two spaces in front. Signedness can
    // come from the argument: %d of UINT64_MAX prints the unsigned value, while %u of -1 prints it
    // widened to 64 bits. An unknown conversion and a lone % at the end are copied as they stand.
    const FORMAT_CASE cases[] = {
        {format(u"STR%d?", 40001), "STR40001?"},
        {format(u"%d|%i|%u", -7, 8, 9u), "-7|8|9"},
        {format(u"%x %X %#x %#X", 255, 255, 255, 0), "ff FF 0xff 0"},
        {format(u"[%5d][%-5d][%05d][%+d][% d]", 42, 42, -42, 42, 42), "[   42][42   ][-0042][+42][ 42]"},
        {format(u"[%.3d][%6.3d][%.0d]", 7, -7, 0), "[007][  -007][]"},
        {format(u"%u %x", -1, -1), "18446744073709551615 ffffffffffffffff"},
        {format(u"%d", std::int64_t{INT64_MIN}), "-9223372036854775808"},
        {format(u"%d", std::uint64_t{UINT64_MAX}), "18446744073709551615"},
        {format(u"%ld %lu %hd %lld", 1L, 2UL, short{3}, 4LL), "1 2 3 4"},
        {format(u"%c%c%c", u'[', 0x35, u']'), "[5]"},
        {format(u"%s-%s", u"abc", strText), "abc-text"},
        {format(u"[%6s][%-6s][%.2s]", u"ab", u"ab", u"abc"), "[    ab][ab    ][ab]"},
        {format(u"%s", static_cast<const char16_t*>(nullptr)), ""},
        {format(u"100%% %q %"), "100% %q %"},
        {format(u"plain"), "plain"},
    };
    for (const FORMAT_CASE& c : cases)
        EXPECT_EQ(Narrow(c.strResult), c.pszExpected);
}

TEST(CStringTest, FormatNeverReadsPastOrMisreadsItsArguments) {
    struct FORMAT_CASE {
        CString strResult;
        const char* pszExpected;
    };
    auto format = [](const char16_t* pszFormat, const auto&... args) {
        CString str;
        str.Format(pszFormat, args...);
        return str;
    };
    // A conversion with no argument left, or one of the wrong kind, prints nothing and the text
    // around it stays. In "<%s|%d>" with 1 and 2, %s uses up the 1 and prints nothing, so %d still
    // gets 2. The wide case looks only at the last two characters, so the cap itself is not fixed
    // by this test.
    const FORMAT_CASE cases[] = {
        {format(u"a%db%sc%cd"), "abcd"},                  // no arguments at all
        {format(u"%d,%d,%d", 1), "1,,"},                  // fewer than asked
        {format(u"<%s>", 5), "<>"},                       // %s given an integer
        {format(u"<%d>", u"five"), "<>"},                 // %d given text
        {format(u"<%c>", u"x"), "<>"},                    // %c given text
        {format(u"<%s|%d>", 1, 2), "<|2>"},               // a mistyped one still uses up its argument
        {format(u"%99999999999999d|", 1).Right(2), "1|"}, // absurd width is capped, not overflowed
    };
    for (const FORMAT_CASE& c : cases)
        EXPECT_EQ(Narrow(c.strResult), c.pszExpected);

    CString strSelf(u"self");
    // Both arguments refer to the string being written, one as the object and one as a pointer to
    // its buffer, so the result must be complete before the old text is replaced.
    strSelf.Format(u"%s+%s", strSelf, strSelf.GetString());
    EXPECT_EQ(strSelf, u"self+self") << "formatting from its own text";
}

// Block 2 (strings 16 to 31): string 17 is "Hi", 18 is empty, 19 is "Tonquil";
// the block ends there, so 20 to 31 are absent. Block 3 is cut short mid-string.
constexpr BYTE STRING_BLOCK_2[] = {
    0, 0, 2, 0, 'H', 0, 'i', 0, 0, 0, 7, 0, 'T', 0, 'o', 0, 'n', 0, 'q', 0, 'u', 0, 'i', 0, 'l', 0,
};
// The length word promises 5 characters, or 10 bytes, but only 4 bytes follow. This is string 32,
// the first of block 3, and the load must fail rather than read past the array.
constexpr BYTE STRING_BLOCK_3[] = {5, 0, 'a', 0, 'b', 0};
// A string's block is its ID / 16 + 1 and its place there is ID % 16: 19 is in block 2 at place 3,
// after three earlier entries whose length words have to be stepped over.
constexpr RESOURCE_ENTRY STRING_RESOURCES[] = {
    {RT_STRING, 2, LANG_ENGLISH_US, STRING_BLOCK_2, sizeof(STRING_BLOCK_2)},
    {RT_STRING, 3, LANG_ENGLISH_US, STRING_BLOCK_3, sizeof(STRING_BLOCK_3)},
};

TEST(CStringTest, LoadStringFindsItsEntryOrLeavesTheStringAlone) {
    // LoadString is given only an ID, so these resources have to be registered before the first
    // case runs.
    const CResourceModule module(STRING_RESOURCES);
    struct LOAD_CASE {
        UINT nID;
        BOOL bFound;
        const char16_t* pszAfter;
    };
    // Strings 16 and 18 have entries of length 0 and count as not found, just like the absent
    // ones. 15 and 32 lie just outside block 2 on either side, and 40001 would need block 2501,
    // which is not registered.
    const LOAD_CASE cases[] = {
        {17, TRUE, u"Hi"},       {19, TRUE, u"Tonquil"},       {16, FALSE, u"keep"}, {18, FALSE, u"keep"},
        {20, FALSE, u"keep"},    {31, FALSE, u"keep"},         {32, FALSE, u"keep"}, {15, FALSE, u"keep"},
        {40001, FALSE, u"keep"}, {0xFFFFFFFF, FALSE, u"keep"},
    };
    for (const LOAD_CASE& c : cases) {
        // A fresh "keep" for each case shows that a failed load left the text alone, with nothing
        // carried over from an earlier success.
        CString str(u"keep");
        EXPECT_EQ(str.LoadString(c.nID), c.bFound) << c.nID;
        EXPECT_EQ(str, c.pszAfter) << c.nID;
    }
}

} // namespace
