// The tool-tip list: sixteen empty texts from the start, texts added in order, long
// texts cut to fit their 255-byte block (ASan catches any write past one), extra
// entries ignored, and the resource-string fallback.
#include "dialer/TipStrings.h"
#include "platform/resource/Resources.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Reads the list through the pointer table that GetStrings returns. Each test builds its own list,
// so slots count from 0 and no test depends on another. Tip copies a slot's text up to its
// terminator, so comparisons are of characters, not addresses; the slot must be in range and its
// pointer non-null.
std::u16string Tip(CTipStrings& tips, int nIndex) { return tips.GetStrings()[nIndex]; }

TEST(TipStringsTest, NewListHasSixteenEmptyTexts) {
    CTipStrings tips;
    EXPECT_EQ(tips.GetCount(), 0);
    for (int i = 0; i < CTipStrings::MAX_TIPS; ++i) {
        // A null slot ends the test here, before Tip would build a string from it.
        ASSERT_NE(tips.GetStrings()[i], nullptr) << i;
        EXPECT_EQ(Tip(tips, i), u"") << i;
        // One empty buffer shared by several slots would pass the check above, so the addresses
        // are compared too.
        for (int j = 0; j < i; ++j)
            EXPECT_NE(tips.GetStrings()[i], tips.GetStrings()[j]) << "own block";
    }
}

TEST(TipStringsTest, TextsAreAddedInOrderAtFixedAddresses) {
    CTipStrings tips;
    // Both pointers are taken before the first Add, to show that adding moves neither the table
    // nor a block.
    LPTSTR* const ppszSlots = tips.GetStrings();
    const LPTSTR pszFirst = ppszSlots[0];
    const char16_t* const apszTexts[] = {u"About", u"Clear Display", u"Slow Replay", u"Replay",
                                         u"Fast Replay"};
    for (const char16_t* pszText : apszTexts)
        tips.Add(pszText);

    EXPECT_EQ(tips.GetCount(), 5);
    EXPECT_EQ(tips.GetStrings(), ppszSlots);
    EXPECT_EQ(ppszSlots[0], pszFirst);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Tip(tips, i), apszTexts[i]);
    for (int i = 5; i < CTipStrings::MAX_TIPS; ++i)
        EXPECT_EQ(Tip(tips, i), u"") << i;
}

TEST(TipStringsTest, LongTextsAreCutToFitTheirBlock) {
    struct LENGTH_CASE {
        int nLength;
        int nStored;
    };
    // 255 bytes hold 127 whole two-byte units, one of them the terminator, which leaves 126
    // characters. The empty text still uses up a slot.
    const LENGTH_CASE cases[] = {{0, 0}, {125, 125}, {126, 126}, {127, 126}, {128, 126}, {1000, 126}};
    CTipStrings tips;
    int nSlot = 0;
    for (const LENGTH_CASE& c : cases) {
        std::u16string text(static_cast<std::size_t>(c.nLength), u'x');
        // The end mark shows which end is cut: 126 characters keep it, 127 lose it. An empty
        // string has no back().
        if (c.nLength > 0) text.back() = u'!';
        tips.Add(CString(text));
        const LPTSTR pszTip = tips.GetStrings()[nSlot++];
        EXPECT_EQ(std::u16string(pszTip), text.substr(0, static_cast<std::size_t>(c.nStored))) << c.nLength;
        EXPECT_EQ(pszTip[c.nStored], u'\0') << c.nLength;
    }
}

TEST(TipStringsTest, SeventeenthTextIsIgnored) {
    CTipStrings tips;
    for (int i = 0; i < CTipStrings::MAX_TIPS; ++i) {
        CString strText;
        strText.Format(u"tip %d", i);
        tips.Add(strText);
    }
    tips.Add(u"one too many");
    tips.AddResourceString(99);
    EXPECT_EQ(tips.GetCount(), CTipStrings::MAX_TIPS);
    // The extra texts must neither wrap round to slot 0 nor replace slot 15.
    EXPECT_EQ(Tip(tips, 0), u"tip 0");
    EXPECT_EQ(Tip(tips, 15), u"tip 15");
}

// String 35 is "Dial" (block 3 holds strings 32 to 47).
constexpr BYTE STRING_BLOCK_3[] = {0, 0, 0, 0, 0, 0, 4, 0, 'D', 0, 'i', 0, 'a', 0, 'l', 0};
constexpr RESOURCE_ENTRY STRING_RESOURCES[] = {
    {RT_STRING, 3, LANG_ENGLISH_US, STRING_BLOCK_3, sizeof(STRING_BLOCK_3)},
};

TEST(TipStringsTest, ResourceStringOrItsFallback) {
    const CResourceModule module(STRING_RESOURCES);
    CTipStrings tips;
    tips.AddResourceString(35);
    // String 36 is also in block 3, but the data ends after string 35; 40001 would need block
    // 2501.
    tips.AddResourceString(36);
    tips.AddResourceString(40001);
    tips.AddResourceString(0xFFFFFFFF);
    EXPECT_EQ(tips.GetCount(), 4);
    EXPECT_EQ(Tip(tips, 0), u"Dial");
    EXPECT_EQ(Tip(tips, 1), u"STR36?");
    EXPECT_EQ(Tip(tips, 2), u"STR40001?");
    EXPECT_EQ(Tip(tips, 3), u"STR-1?") << "the number is written signed";
}

} // namespace
