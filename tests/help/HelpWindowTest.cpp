// The help page in its own window, headless: the page a help file makes, its layout in
// the display's fonts, the window scrolled and closed by the keys a reader uses, and a
// screenshot of it at the top and at the end. The screenshots stay in
// <build>/tests/help/pictures for looking at.
#include "help/HelpWindow.h"
#include "help/HelpPage.h"
#include "help/PageView.h"
#include "platform/drivers/headless/HeadlessDisplay.h"
#include "platform/drivers/virtual_clock/VirtualClock.h"
#include "platform/png/PngReader.h"
#include "platform/string/Utf8.h"
#include "platform/window/Rect.h"
#include "platform/window/Shortcuts.h"
#include "platform/window/WindowSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Reads the page from the source tree, so the tests see the help text as it is kept there. A file
// that cannot be opened gives an empty string, which shows up later as missing text or table
// cells, not as a read error here.
std::string ReadPage() {
    std::ifstream file(fs::path(TONQUIL_SOURCE_DIR) / "help/Tonquil.htm");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// A page in short: each block as its kind and text, runs marked by style (*strong*,
// `code`, [key]), a forced break as '/', cells as "a|b" rows joined by ';', header
// cells with '!'.
std::string Describe(const HELP_PAGE& page) {
    // Indexed by the numeric value of BLOCK_KIND, so the names must stay in the enum's order, and
    // a new kind needs its name at the same position.
    constexpr const char* KIND_NAMES[] = {"h1", "h2", "h3", "p", "li", "hr", "table"};
    // A page without a title gets no prefix at all, so the title's parentheses appear only in the
    // cases that have one.
    std::string strOut = page.strTitle.empty() ? "" : "(" + Utf16ToUtf8(page.strTitle) + ") ";
    for (const PAGE_BLOCK& block : page.blocks) {
        strOut += KIND_NAMES[static_cast<int>(block.eKind)];
        std::string strBody;
        for (const PAGE_RUN& run : block.runs) {
            // The break flag sits on the run that follows the break, so the slash goes in before
            // that run's text: runs "a" and then "b" with the flag give "a/b".
            if (run.bLineBreak) strBody += '/';
            const std::string strText = Utf16ToUtf8(run.text);
            switch (run.eStyle) {
            case RUN_STYLE::Plain:
                strBody += strText;
                break;
            case RUN_STYLE::Strong:
                strBody += "*" + strText + "*";
                break;
            case RUN_STYLE::Code:
                strBody += "`" + strText + "`";
                break;
            case RUN_STYLE::Key:
                strBody += "[" + strText + "]";
                break;
            }
        }
        for (const std::vector<PAGE_CELL>& row : block.rows) {
            // The first row, and below it the first cell, is told by its address and not by its
            // content, so two equal rows or cells still get their separator.
            if (&row != &block.rows.front()) strBody += ';';
            for (const PAGE_CELL& cell : row)
                strBody += (&cell != &row.front() ? "|" : "") + std::string(cell.bHeader ? "!" : "") +
                           Utf16ToUtf8(cell.text);
        }
        // A rule has no content and is written bare. Any other kind gets its braces even when
        // empty, so a block that should have been dropped would show as "p{}". The space after
        // each block is why the expected strings end in one.
        if (block.eKind != BLOCK_KIND::Rule) strOut += "{" + strBody + "}";
        strOut += ' ';
    }
    return strOut;
}

TEST(HelpPageTest, BlocksRunsAndTables) {
    struct PAGE_CASE {
        const char* pszHtml;
        const char* pszPage;
    };
    // Besides the plain shapes, the cases pin the lenient ones: an h4 counts as h3, blocks with
    // nothing but white space vanish, a list item's inner paragraph adds no block, a break inside
    // a cell becomes a space, and a tag cut off by the end of the input is dropped while the text
    // before it stays. White space is collapsed, but a non-breaking space is kept as a cell's
    // text.
    const PAGE_CASE cases[] = {
        {"<h1>Title</h1><h2>Sub</h2><h4>Minor</h4><p>one <b>two</b> three</p>",
         "h1{Title} h2{Sub} h3{Minor} p{one *two* three} "},
        {"<html><head><title> Tonquil\n Help </title><style>p{}</style></head><body>x</body></html>",
         "(Tonquil Help) p{x} "},
        {"loose text<p>  </p><div></div><h2></h2>", "p{loose text} "},
        {"<ul><li><p>one</p></li><li>two</li></ul>after", "li{one} li{two} p{after} "},
        {"<p>a<br>b</p>", "p{a/b} "},
        {"<p><kbd>Shift</kbd>+<kbd>Tab</kbd> <code>x y</code> &amp;</p>", "p{[Shift]+[Tab] `x y` &} "},
        {"<table><tr><th>&nbsp;</th><th> 1209  Hz </th></tr><tr><th>697 Hz</th><td>1<br>x</td></tr></table>",
         "table{!\u00a0|!1209 Hz;!697 Hz|1 x} "},
        {"<table></table><table><tr></tr></table><p>x</p>", "p{x} "},
        {"<p>a</p><hr><p>b</p>", "p{a} hr p{b} "},
        {"<p>unclosed <b", "p{unclosed } "},
        {"", ""},
    };
    for (const PAGE_CASE& c : cases)
        EXPECT_EQ(Describe(BuildHelpPage(c.pszHtml)), c.pszPage) << c.pszHtml;
}

// Puts a virtual clock and a headless display in place for each test. A test opens the window,
// queues input on the display, and then lets RunHelpWindow play it; layout tests stop after
// opening.
class CHelpWindowTest : public ::testing::Test {
protected:
    // Remembers only the newest window, so a test that opens several must run each to its end
    // before it opens the next.
    HWND Open() {
        m_hWnd = CreateHelpWindow(BuildHelpPage(ReadPage()));
        return m_hWnd;
    }
    // Valid only between Open and the end of RunHelpWindow: the handle is looked up afresh each
    // time and the result is used without a null check. The reference must not be kept past the
    // window's life.
    CPageView& View() const {
        return *static_cast<CPageView*>(GetWindowSystem().Find(m_hWnd)->pControl.get());
    }
    static std::string PicturePath(const std::string& strName) {
        const fs::path dir = fs::path(TONQUIL_BUILD_DIR) / "tests/help/pictures";
        fs::create_directories(dir);
        return (dir / (strName + ".png")).string();
    }

    // The order matters: members are destroyed in reverse, so both scopes end while the clock and
    // the display they were given still exist.
    CVirtualClock m_clock;
    CHeadlessDisplay m_display;
    CScopedClock m_clockScope{m_clock};
    CScopedDisplayDriver m_displayScope{m_display.Driver()};
    HWND m_hWnd{nullptr};
};

TEST_F(CHelpWindowTest, ThePageIsLaidOutInsideItsColumnInTheDisplaysFonts) {
    ASSERT_TRUE(Open());
    const CPageView& view = View();
    const PAGE_LAYOUT& layout = view.Layout();
    const RECT rcWindow = GetWindowSystem().Find(m_hWnd)->rect;
    const FONT_METRICS body = m_display.Driver().GetFontMetrics(BodyFont());
    EXPECT_EQ(layout.nLineHeight, body.nHeight);
    // The scrolling tests depend on this too: with nothing to scroll, every expected position
    // would be 0.
    EXPECT_GT(view.MaxScroll(), 0) << "the page is longer than the window";
    EXPECT_EQ(GetWindowSystem().Find(m_hWnd)->strText, u"Tonquil Help");

    std::u16string strAll;
    // Stays 0 when no item is exactly "Tonquil", and then the comparison with the body height
    // fails.
    int nHeadingHeight = 0;
    for (const PAGE_ITEM& item : layout.items) {
        EXPECT_GE(item.rc.left, 0);
        EXPECT_LE(item.rc.bottom, layout.nHeight);
        if (item.eKind != PAGE_ITEM_KIND::Text) continue;
        // The line break keeps two neighbouring items from forming a phrase between them. Each
        // phrase looked for below must therefore stand whole in a single item, which a wrap in its
        // middle would prevent.
        strAll += item.text + u"\n";
        // A wrapped line's text ends inside the column (its rectangle has a character
        // of room for the last glyph's overhang).
        if (item.eAlign == TEXT_ALIGN::LeftOneLine) {
            EXPECT_LE(item.rc.right - body.nAveCharWidth, rcWindow.right - 2 * body.nAveCharWidth)
                << Utf16ToUtf8(item.text);
        }
        if (item.text == u"Tonquil") nHeadingHeight = RectHeight(item.rc);
    }
    EXPECT_GT(nHeadingHeight, body.nHeight) << "the title is larger than the body text";
    for (const char16_t* pszText : {u"Tonquil is a sixteen-key", u"Slow Replay", u"1633 Hz", u"697 Hz",
                                    u"Escape", u"tonquil-render --speed slow -o menu.wav 123#"})
        EXPECT_NE(strAll.find(pszText), std::u16string::npos) << Utf16ToUtf8(pszText);
}

// Every character 7 pixels wide, and a count of the characters measured.
class CCountingMeasure final : public CTextMeasure {
public:
    FONT_METRICS Metrics(const FONT_SPEC&) override { return FONT_METRICS{7, 16}; }
    // Counts the full length on each call, so text measured twice is counted twice and repeated
    // work shows in the total.
    int Width(const FONT_SPEC&, std::u16string_view text) override {
        m_nMeasured += text.size();
        return static_cast<int>(text.size()) * 7;
    }
    std::size_t m_nMeasured{0};
};

// Guards the cost of layout, not only its result: the counting measure shows how much text was
// looked at, independent of the machine's speed.
TEST(PageLayoutTest, HostilePagesAreMeasuredAsFarAsTheyShow) {
    const std::string strHuge(3 << 20, 'x'); // 3 MiB, under the page size limit
    std::string strWords;
    // 629145 words of five characters make 3145725, just under the 3145728 of the huge word.
    for (int i = 0; i < (3 << 20) / 5; ++i)
        strWords += "word ";
    struct HOSTILE_PAGE {
        const char* pszName;
        std::string strHtml;
        const char16_t* pszAfter; // the text after the huge one, on a line below it (or none)
    };
    const HOSTILE_PAGE pages[] = {
        {"one 3 MB word", "<p>before " + strHuge + " after</p>", u"after"},
        {"a 3 MB key", "<p>press <kbd>" + strHuge + "</kbd> now</p>", u"now"},
        {"a 3 MB table cell", "<table><tr><td>" + strHuge + "</td><td>next</td></tr></table>", nullptr},
        {"3 MB of short words", "<p>" + strWords + "</p>", nullptr},
    };
    // At 7 pixels a character, 80 characters fill a line.
    constexpr LONG VIEW_WIDTH = 560;
    for (const HOSTILE_PAGE& page : pages) {
        SCOPED_TRACE(page.pszName);
        CCountingMeasure measure;
        const PAGE_LAYOUT layout = LayOutPage(BuildHelpPage(page.strHtml), VIEW_WIDTH, measure);
        // Holds for all the pages, the short words included. Measuring a growing prefix again for
        // each added character would cost about half the square of the length and overshoot this
        // at once.
        EXPECT_LE(measure.m_nMeasured, 2 * page.strHtml.size()) << "linear in the page";
        // The item keeps the huge text whole, even though only its beginning is measured, so its
        // length finds it.
        const auto huge = std::find_if(layout.items.begin(), layout.items.end(),
                                       [](const PAGE_ITEM& item) { return item.text.size() >= (3u << 20); });
        // A page wrapped into short pieces has no such item, and the linear bound above is its
        // whole check.
        if (huge == layout.items.end()) continue;
        EXPECT_LT(measure.m_nMeasured, 10000u) << "a huge text is measured only as far as it shows";
        EXPECT_GT(huge->rc.right, VIEW_WIDTH) << "cut at the view's edge, not squeezed into it";
        if (!page.pszAfter) continue;
        const auto after = std::find_if(layout.items.begin(), layout.items.end(),
                                        [&](const PAGE_ITEM& item) { return item.text == page.pszAfter; });
        ASSERT_NE(after, layout.items.end());
        EXPECT_GE(after->rc.top, huge->rc.bottom) << "the next word goes on the next line";
    }
}

TEST_F(CHelpWindowTest, TableCellsLineUpInRowsAndColumns) {
    ASSERT_TRUE(Open());
    // The frequency table: its cells are framed, the cells of a column share their
    // left edge, and "697 Hz" starts the row that "1" to "A" follow.
    std::vector<RECT> frames;
    // Only frames taller than one line step are taken for table cells. Lower ones are left out so
    // that they do not upset the count and the indexing below.
    for (const PAGE_ITEM& item : View().Layout().items)
        if (item.eKind == PAGE_ITEM_KIND::Frame && RectHeight(item.rc) > View().LineStep())
            frames.push_back(item.rc);
    ASSERT_EQ(frames.size(), 16u + 25u) << "the keypad's and the frequency table's cells";
    // Relies on the keypad table coming first and on cells being laid out row by row. Row 2,
    // column 3 of the frequency table is frequency[13], which is frames[29].
    const std::vector<RECT> frequency(frames.begin() + 16, frames.end());
    for (int nRow = 0; nRow < 5; ++nRow) {
        for (int nCol = 0; nCol < 5; ++nCol) {
            const RECT& rc = frequency[nRow * 5 + nCol];
            EXPECT_EQ(rc.top, frequency[nRow * 5].top) << nRow << "," << nCol;
            EXPECT_EQ(rc.left, frequency[nCol].left) << nRow << "," << nCol;
            if (nCol > 0) {
                // Neighbours overlap by one pixel so that their border is drawn as one line: a
                // cell whose right is 50 is followed by one whose left is 49.
                EXPECT_EQ(rc.left, frequency[nRow * 5 + nCol - 1].right - 1) << "a shared frame line";
            }
        }
    }
}

// Each case queues its steps on a new window and compares the scroll position with one computed
// from the view itself, so the expectations hold whatever the font's size.
TEST_F(CHelpWindowTest, KeysAndTheWheelScrollThePage) {
    using STEPS = std::function<void(CHeadlessDisplay&, const CPageView&)>;
    using EXPECTED = std::function<LONG(const CPageView&)>;
    struct SCROLL_CASE {
        const char* pszName;
        STEPS steps;
        EXPECTED expected;
    };
    const auto line = [](const CPageView& v) { return v.LineStep(); };
    const auto page = [](const CPageView& v) { return v.PageStep(); };
    const auto end = [](const CPageView& v) { return v.MaxScroll(); };
    const SCROLL_CASE cases[] = {
        {"Down", [](auto& d, auto&) { d.Key(VK_DOWN); }, line},
        {"Down Down Up", [](auto& d, auto&) { d.Key(VK_DOWN), d.Key(VK_DOWN), d.Key(VK_UP); }, line},
        {"Up at the top", [](auto& d, auto&) { d.Key(VK_UP); }, [](auto&) { return LONG{0}; }},
        {"Page Down", [](auto& d, auto&) { d.Key(VK_NEXT); }, page},
        {"Space", [](auto& d, auto&) { d.Key(VK_SPACE); }, page},
        {"Page Down, Shift+Space", [](auto& d, auto&) { d.Key(VK_NEXT), d.Key(VK_SPACE, true); },
         [](auto&) { return LONG{0}; }},
        {"End", [](auto& d, auto&) { d.Key(VK_END); }, end},
        {"End Down", [](auto& d, auto&) { d.Key(VK_END), d.Key(VK_DOWN); }, end},
        {"End Home", [](auto& d, auto&) { d.Key(VK_END), d.Key(VK_HOME); }, [](auto&) { return LONG{0}; }},
        {"End Page Up", [](auto& d, auto&) { d.Key(VK_END), d.Key(VK_PRIOR); },
         [](const CPageView& v) { return v.MaxScroll() - v.PageStep(); }},
        {"Ctrl+End", [](auto& d, auto&) { d.Chord(FCONTROL, VK_END); }, end},
        {"Page Down past the end",
         [](auto& d, auto&) {
             // Fifty page steps are more than the page holds, so the position must stop at the
             // maximum and not run past it.
             for (int i = 0; i < 50; ++i)
                 d.Key(VK_NEXT);
         },
         end},
        {"wheel one notch towards the reader", [](auto& d, auto&) { d.Wheel(-1); },
         [](const CPageView& v) { return 3 * v.LineStep(); }},
        {"End, wheel two notches away", [](auto& d, auto&) { d.Key(VK_END), d.Wheel(2); },
         [](const CPageView& v) { return v.MaxScroll() - 6 * v.LineStep(); }},
        {"wheel away at the top", [](auto& d, auto&) { d.Wheel(3); }, [](auto&) { return LONG{0}; }},
        {"a press on the bar below the thumb",
         [this](auto& d, const CPageView& v) {
             // Half a line step in from the right edge lies on the scroll bar, and two pixels
             // above the bottom lies below the thumb while the page is at its top.
             const RECT rc = GetWindowSystem().Find(m_hWnd)->rect;
             d.ClickAt(rc.right - v.LineStep() / 2, rc.bottom - 2);
         },
         page},
        {"a press on the page", [](auto& d, auto&) { d.ClickAt(40, 200); }, [](auto&) { return LONG{0}; }},
    };
    for (const SCROLL_CASE& c : cases) {
        ASSERT_TRUE(Open()) << c.pszName;
        c.steps(m_display, View());
        // Two different impossible values, so the comparison below fails if the queued call never
        // runs.
        LONG nPos = -1, nExpected = -2;
        // Queued behind the steps, so it reads the position after they have taken effect and while
        // the view still exists. After the run there is no view left to ask.
        m_display.Call([&] { nPos = View().ScrollPos(), nExpected = c.expected(View()); });
        EXPECT_TRUE(RunHelpWindow(m_hWnd)) << c.pszName;
        EXPECT_EQ(nPos, nExpected) << c.pszName;
        // None of the steps closes the window, yet the run must end with it gone once the script
        // is used up.
        EXPECT_FALSE(IsWindow(m_hWnd)) << c.pszName;
    }
}

TEST_F(CHelpWindowTest, EscapeCtrlWAndTheCloseButtonCloseTheWindow) {
    struct CLOSE_CASE {
        const char* pszName;
        std::function<void(CHeadlessDisplay&)> step;
        bool bCloses;
    };
    const CLOSE_CASE cases[] = {
        {"Escape", [](auto& d) { d.Key(VK_ESCAPE); }, true},
        {"Ctrl+W", [](auto& d) { d.Chord(FCONTROL, 'W'); }, true},
        {"the close button", [](auto& d) { d.Close(); }, true},
        {"W alone", [](auto& d) { d.Key('W'); }, false},
        {"Shift+Escape", [](auto& d) { d.Key(VK_ESCAPE, true); }, false},
    };
    for (const CLOSE_CASE& c : cases) {
        // A display of its own for each case: a closing step leaves the rest of its
        // script untaken.
        CHeadlessDisplay display;
        // Takes the place of the fixture's display until the end of this case. It must come before
        // Open, so that the window is made on the display that gets the step.
        CScopedDisplayDriver displayScope(display.Driver());
        ASSERT_TRUE(Open()) << c.pszName;
        c.step(display);
        // Reached only while the window is still open after the step.
        bool bStillOpen = false;
        display.Call([&] { bStillOpen = true; });
        EXPECT_TRUE(RunHelpWindow(m_hWnd)) << c.pszName;
        // For "W alone" the call is reached and the flag is true, matching a step that does not
        // close; after Escape the call is never reached and the flag stays false.
        EXPECT_EQ(bStillOpen, !c.bCloses) << c.pszName;
        EXPECT_FALSE(IsWindow(m_hWnd)) << c.pszName;
    }
}

TEST_F(CHelpWindowTest, ScreenshotsAtTheTopAndAtTheEnd) {
    ASSERT_TRUE(Open());
    const std::string strTop = PicturePath("help-top"), strEnd = PicturePath("help-end");
    bool bSavedTop = false, bSavedEnd = false;
    // The order of these three queued steps makes the pictures: the first is taken before End is
    // pressed, the second after it.
    m_display.Call([&] { bSavedTop = m_display.SaveScreenshot(strTop, m_hWnd); });
    m_display.Key(VK_END);
    m_display.Call([&] { bSavedEnd = m_display.SaveScreenshot(strEnd, m_hWnd); });
    // Read before the run, because the view is gone once RunHelpWindow returns, while the pixel
    // checks below still need it.
    const LONG nLine = View().LineStep();
    ASSERT_TRUE(RunHelpWindow(m_hWnd));
    ASSERT_TRUE(bSavedTop && bSavedEnd);

    const std::optional<RGBA_IMAGE> top = ReadPng(strTop), bottom = ReadPng(strEnd);
    ASSERT_TRUE(top && bottom);
    EXPECT_NE(top->pixels, bottom->pixels) << "the end of the page is not its top";
    // The page is white with dark text; the scroll bar's thumb sits at the top of the
    // bar first, at its bottom after End.
    const int xBar = top->nWidth - nLine / 2;
    // Compares one pixel for an exact colour, so the points asked about must lie inside the
    // thumb's face and not on its border. The checks below keep 5 pixels from the bar's ends.
    const auto isThumb = [](const RGBA_IMAGE& image, int x, int y) {
        const BYTE* p = image.At(x, y);
        return COLOR{p[0], p[1], p[2]} == Colors::Face;
    };
    EXPECT_TRUE(isThumb(*top, xBar, 5) && !isThumb(*top, xBar, top->nHeight - 5));
    EXPECT_TRUE(!isThumb(*bottom, xBar, 5) && isThumb(*bottom, xBar, bottom->nHeight - 5));
    // Counts pixels whose red value is below 100. The columns stop one line step left of the bar's
    // middle, so nothing drawn in the bar counts as text: in a picture 560 wide with a line step
    // of 16, the middle is 552 and the count covers columns 0 to 535.
    int nInk = 0;
    for (int y = 0; y < top->nHeight; ++y)
        for (int x = 0; x < xBar - nLine; ++x)
            nInk += top->At(x, y)[0] < 100;
    EXPECT_GT(nInk, 2000) << "text on the page";
}

} // namespace
