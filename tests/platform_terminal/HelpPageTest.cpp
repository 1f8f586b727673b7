// The help page in a terminal: the helper runs on a terminal of its own with no display,
// and its text is wrapped to the terminal's width for the page view.
#include "platform/drivers/terminal/TerminalProcessDriver.h"
#include "platform/drivers/terminal/TextPager.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>

namespace {

// Builds each string from a null-terminated literal, so the expected lines have the type that
// WrapText's result is compared with.
std::vector<std::u32string> Lines(std::initializer_list<const char32_t*> lines) {
    return std::vector<std::u32string>(lines.begin(), lines.end());
}

} // namespace

// With width 8, "one two three" breaks after "one two" (7 characters), since adding " three" would
// make 13; the space at the break belongs to neither line.
struct WRAP_CASE {
    const char* pszName;
    std::u32string text;
    int nWidth;
    std::vector<std::u32string> lines;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// WRAP_CASE.
void PrintTo(const WRAP_CASE& c, std::ostream* os) { *os << c.pszName; }

class CWrapTest : public ::testing::TestWithParam<WRAP_CASE> {};

TEST_P(CWrapTest, LinesFitTheWidth) {
    EXPECT_EQ(WrapText(GetParam().text, GetParam().nWidth), GetParam().lines);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Text, CWrapTest, ::testing::Values(
    WRAP_CASE{"AtTheLastSpace",    U"one two three", 8,  Lines({U"one two", U"three"})},
    WRAP_CASE{"ExactlyTheWidth",   U"one two", 7,        Lines({U"one two"})},
    WRAP_CASE{"LongWordIsCut",     U"abcdefghij", 4,     Lines({U"abcd", U"efgh", U"ij"})},
    WRAP_CASE{"BlankLinesStay",    U"a\n\nb\n", 10,      Lines({U"a", U"", U"b"})},
    WRAP_CASE{"CarriageReturnsGo", U"a\r\nb", 10,        Lines({U"a", U"b"})}),
    [](const auto& info) { return std::string(info.param.pszName); });
// clang-format on

TEST(CHelpPageTest, HelperRunsOnATerminalOfItsOwnWithoutADisplay) {
    CTempFolder folder;
    const std::filesystem::path helper = folder.Path() / "helper";
    {
        // The inner block closes the stream before the helper runs: this flushes the script, and
        // Linux refuses to execute a file still open for writing.
        std::ofstream script(helper);
        script << "#!/bin/sh\n"
                  "[ -t 1 ] && echo \"terminal $(stty size)\"\n"
                  "echo \"display [${DISPLAY}${WAYLAND_DISPLAY}]\"\n"
                  "echo \"argument $1\"\n";
    }
    std::filesystem::permissions(helper, std::filesystem::perms::owner_all);
    // Set on purpose, so the empty brackets in the output show that the helper did not inherit it,
    // even on a machine without a display.
    setenv("DISPLAY", ":99", 1);
    // Columns come before rows here, while stty prints rows first, hence "20 72" below.
    const std::optional<std::string> text = RunOnPseudoTerminal(helper.string(), "file:Tonquil.htm", 72, 20);
    // Comes before the assertion, which would return early and leave the variable to later tests.
    unsetenv("DISPLAY");
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, "terminal 20 72\ndisplay []\nargument file:Tonquil.htm\n");
}

TEST(CHelpPageTest, MissingHelperDoesNotStart) {
    CTempFolder folder;
    EXPECT_FALSE(RunOnPseudoTerminal((folder.Path() / "nothing").string(), "file:Tonquil.htm", 80, 24));
}

TEST(CHelpPageTest, PageShowsTitleTextFromTheTopLineAndKeys) {
    const std::vector<std::u32string> lines = Lines({U"first", U"second", U"third"});
    const CCellGrid screen = PagerScreen(u"Help", lines, 1, 20, 4);
    auto RowText = [&](int nRow) {
        std::u32string text;
        for (int nCol = 0; nCol < screen.Cols(); ++nCol)
            text += screen.At(nCol, nRow).ch;
        // On a blank row the search gives npos, and npos + 1 wraps to 0, so the result is empty.
        return text.substr(0, text.find_last_not_of(U' ') + 1);
    };
    EXPECT_EQ(RowText(0), U" Help");
    EXPECT_EQ(RowText(1), U"second");
    EXPECT_EQ(RowText(2), U"third");
    EXPECT_EQ(RowText(3), U" Esc or q: back"); // the longest hint that fits 20 columns
}
