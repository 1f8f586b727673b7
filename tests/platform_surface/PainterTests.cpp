// The painter as a person sees its output: pixels of a memory surface after each kind
// of drawing, with the fonts fontconfig gives on this machine.
#include "platform/drivers/surface/MemoryDisplay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Draws shapes and text on memory surfaces and judges the result from the pixels alone. Shapes are
// probed at exact coordinates, while text, whose glyphs depend on the installed fonts, is mostly
// reduced to the bounding box of its dark pixels and checked within a few pixels. The fixture
// starts each of its tests on a white 240 by 120 surface, because anything dark left there would
// count as text. The long-line test makes its own displays and compares two drawings of the same
// text, so it needs no tolerance.
constexpr FONT_SPEC DIALOG_FONT{u"Tahoma", 16};
constexpr FONT_SPEC SYSTEM_FONT{u"System", 8};

// The ink of a drawing: the bounding box of pixels darker than mid grey.
struct INK {
    // The start values lie outside any surface used here, so the first dark pixel replaces all
    // four through min and max. The bounds are inclusive, unlike those of a RECT: ink in columns 5
    // to 9 gives left 5 and right 9, a width of right - left + 1 = 5.
    int left{1 << 20}, top{1 << 20}, right{-1}, bottom{-1};
    bool Empty() const { return right < 0; }
    int CenterX() const { return (left + right) / 2; }
    int CenterY() const { return (top + bottom) / 2; }
};

class PainterTest : public ::testing::Test {
protected:
    static constexpr int WIDTH = 240;
    static constexpr int HEIGHT = 120;

    void SetUp() override {
        m_id = m_display.CreateSurface(u"painter", WIDTH, HEIGHT);
        ASSERT_NE(m_id, 0u);
        Painter().Fill(RECT{0, 0, WIDTH, HEIGHT}, Colors::White);
    }

    // Every call begins a new paint, which drops the clip set in the one before. A test that needs
    // a clip to last over several drawings must keep the returned reference.
    CPainter& Painter() { return m_display.BeginPaint(m_id); }
    COLOR At(int x, int y) const { return m_display.PixelAt(m_id, x, y); }
    // Only the red channel is read, which is enough for black and grey. A pure red pixel would not
    // count as ink, nor would the pale edge pixels of a smoothed letter.
    bool IsInk(int x, int y) const { return At(x, y).r < 128; }

    // Scans rc with right and bottom exclusive and returns the box in surface coordinates, not
    // relative to rc. With no dark pixel the start values remain and Empty() is true.
    INK InkIn(const RECT& rc) const {
        INK ink;
        for (int y = rc.top; y < rc.bottom; ++y)
            for (int x = rc.left; x < rc.right; ++x)
                if (IsInk(x, y)) {
                    ink.left = std::min(ink.left, x);
                    ink.top = std::min(ink.top, y);
                    ink.right = std::max(ink.right, x);
                    ink.bottom = std::max(ink.bottom, y);
                }
        return ink;
    }
    INK InkAll() const { return InkIn(RECT{0, 0, WIDTH, HEIGHT}); }

    // Rows with ink between top and bottom, grouped into bands separated by blank rows.
    std::vector<INK> InkBands(const RECT& rc) const {
        // Each pixel row is measured as a rectangle one pixel high. Ink in rows 3 to 5 and 9 to 10
        // gives two bands, 3 to 5 and 9 to 10, because the blank row 6 ends the first.
        std::vector<INK> bands;
        bool bInBand = false;
        for (int y = rc.top; y < rc.bottom; ++y) {
            INK row = InkIn(RECT{rc.left, y, rc.right, y + 1});
            if (row.Empty()) {
                bInBand = false;
                continue;
            }
            if (!bInBand) bands.push_back(row);
            // Taken after the push, which may move the elements. A row with ink outside a band has
            // just added one, so the vector is not empty here.
            INK& band = bands.back();
            band.left = std::min(band.left, row.left);
            band.right = std::max(band.right, row.right);
            band.bottom = y;
            bInBand = true;
        }
        return bands;
    }

    // The height of the ink of a line of capitals drawn on a clean surface.
    int InkAfterText(const FONT_SPEC& font) {
        // The previous text must go first, or InkAll would measure both drawings together.
        Painter().Fill(RECT{0, 0, WIDTH, HEIGHT}, Colors::White);
        Painter().Text(RECT{0, 0, WIDTH, HEIGHT}, u"HIH", TEXT_ALIGN::CenterOneLine, font, Colors::Text);
        const INK ink = InkAll();
        return ink.Empty() ? 0 : ink.bottom - ink.top + 1;
    }

    CMemoryDisplay m_display;
    SURFACE_ID m_id{0};
};

// A pixel to look at after drawing, and what it must be.
struct PROBE {
    int x, y;
    COLOR expected;
    const char* pszWhat;
};

TEST_F(PainterTest, FillFrameAndDottedFrameStayInsideTheRectangle) {
    Painter().Fill(RECT{10, 10, 20, 20}, Colors::Shadow);
    Painter().Frame(RECT{30, 10, 40, 20}, Colors::Black);
    Painter().DottedFrame(RECT{50, 10, 60, 20}, Colors::Black);

    const PROBE probes[] = {
        {10, 10, Colors::Shadow, "fill: top-left corner"},
        {19, 19, Colors::Shadow, "fill: bottom-right corner"},
        {20, 19, Colors::White, "fill: right is exclusive"},
        {19, 20, Colors::White, "fill: bottom is exclusive"},
        {30, 10, Colors::Black, "frame: top-left corner"},
        {39, 19, Colors::Black, "frame: bottom-right corner"},
        {35, 19, Colors::Black, "frame: bottom edge"},
        {35, 15, Colors::White, "frame: not filled"},
        {40, 15, Colors::White, "frame: right is exclusive"},
        {50, 10, Colors::Black, "dots: the corner"},
        {51, 10, Colors::White, "dots: alternate from the corner"},
        {52, 10, Colors::Black, "dots: every other pixel"},
        {50, 11, Colors::White, "dots: down the side too"},
        {55, 15, Colors::White, "dots: not filled"},
    };
    for (const PROBE& probe : probes)
        EXPECT_EQ(At(probe.x, probe.y), probe.expected)
            << probe.pszWhat << " (" << probe.x << ", " << probe.y << ")";
}

TEST_F(PainterTest, AtTwiceTheDensityFramesAndDotsAreTwoPixelsWide) {
    // The rectangles below are the same as at the base density: coordinates stay in surface
    // pixels, and only the line thickness and the dots grow.
    m_display.SetScale(DISPLAY_SCALE::ForDpi(192));
    Painter().Fill(RECT{0, 0, WIDTH, HEIGHT}, Colors::White);
    Painter().Frame(RECT{30, 10, 40, 20}, Colors::Black);
    Painter().DottedFrame(RECT{50, 10, 60, 20}, Colors::Black);

    // A dot's cell is the offset from the corner divided by two, and even cells are drawn. Along
    // the top, x = 54 is offset 4, cell 2, black; x = 52 is cell 1, white. The far corner at 58 is
    // offset 8, cell 4, so it is black again.
    const PROBE probes[] = {
        {30, 10, Colors::Black, "frame: top-left corner"},
        {31, 11, Colors::Black, "frame: two pixels thick"},
        {32, 12, Colors::White, "frame: and no more"},
        {38, 18, Colors::Black, "frame: bottom-right, two thick"},
        {50, 10, Colors::Black, "dots: the corner dot"},
        {51, 11, Colors::Black, "dots: is two by two"},
        {52, 10, Colors::White, "dots: then a gap of two"},
        {54, 11, Colors::Black, "dots: and the next dot"},
        {50, 12, Colors::White, "dots: down the side too"},
        {58, 18, Colors::Black, "dots: they meet at the far corner"},
        {55, 15, Colors::White, "dots: not filled"},
    };
    for (const PROBE& probe : probes)
        EXPECT_EQ(At(probe.x, probe.y), probe.expected)
            << probe.pszWhat << " (" << probe.x << ", " << probe.y << ")";
}

TEST_F(PainterTest, ClipRectangleLimitsEveryDrawingUntilTheNextPaint) {
    CPainter& painter = Painter();
    painter.SetClip(RECT{100, 0, 120, HEIGHT});
    painter.Fill(RECT{0, 0, WIDTH, 10}, Colors::Black);
    painter.Text(RECT{0, 20, WIDTH, 60}, u"WWWWWWWWWWWWWWWWWWWWWWWWWW", TEXT_ALIGN::LeftOneLine, DIALOG_FONT,
                 Colors::Text);

    // The fill alone already reaches columns 100 and 119, so these bounds catch text that spills
    // over the clip: a single dark pixel outside would widen the box.
    INK ink = InkAll();
    EXPECT_EQ(ink.left, 100);
    EXPECT_EQ(ink.right, 119);
    EXPECT_EQ(At(110, 5), Colors::Black);

    Painter().Fill(RECT{0, 100, WIDTH, 110}, Colors::Black); // a new paint starts unclipped
    EXPECT_EQ(At(0, 105), Colors::Black);
}

TEST_F(PainterTest, LeftTextStartsAtTheLeftEdgeCentredVerticallyAndIsCutAtTheRight) {
    const RECT rc{20, 30, 120, 90};
    Painter().Text(rc, u"MMMMMMMMMMMMMMMMMMMM", TEXT_ALIGN::LeftOneLine, DIALOG_FONT, Colors::Text);

    INK ink = InkAll();
    ASSERT_FALSE(ink.Empty());
    EXPECT_GE(ink.left, rc.left);
    EXPECT_LE(ink.left, rc.left + 3);   // only the letter's side bearing before it
    EXPECT_EQ(ink.right, rc.right - 1); // the line runs on past the edge and is cut there
    EXPECT_NEAR(ink.CenterY(), (rc.top + rc.bottom) / 2, 4);
}

// A long left-aligned line is drawn only as far as it shows: within the rectangle it is
// exactly what drawing the whole line gives, wherever the cut falls and whatever the
// text (kerned pairs, combining marks, surrogate pairs, a replay's brackets).
TEST(PainterLongLine, ACutLineShowsExactlyWhatTheWholeLineShows) {
    auto repeat = [](std::u16string_view part, int nTimes) {
        std::u16string text;
        for (int i = 0; i < nTimes; ++i)
            text += part;
        return text;
    };
    const std::u16string texts[] = {
        repeat(u"159D*0#A", 60),
        u"030[1]" + repeat(u"234567", 80),
        repeat(u"AVAWAToTaVaWAYLTF", 30),
        repeat(u"e\u0301a\u0308\u0323", 90),
        repeat(u"\U0001F600\u00C5\u01FA", 90),
    };
    const int widths[] = {1, 45, 137, 200, 333};
    constexpr int HEIGHT = 40;
    for (const int nDpi : {96, 192}) {
        CMemoryDisplay display;
        display.SetScale(DISPLAY_SCALE::ForDpi(nDpi));
        for (const std::u16string& text : texts) {
            // The extra eight pixels give the reference line room to end inside its surface, so
            // that it is not itself a cut line.
            const int nWhole = display.GetTextWidth(DIALOG_FONT, text) + 8;
            const SURFACE_ID whole = display.CreateSurface(u"whole", nWhole, HEIGHT);
            display.BeginPaint(whole).Fill(RECT{0, 0, nWhole, HEIGHT}, Colors::White);
            display.BeginPaint(whole).Text(RECT{0, 0, nWhole, HEIGHT}, text, TEXT_ALIGN::LeftOneLine,
                                           DIALOG_FONT, Colors::Text);
            for (const int nWidth : widths) {
                const SURFACE_ID cut = display.CreateSurface(u"cut", nWidth, HEIGHT);
                // A new surface starts black, and dark text on it would hide the differences being
                // counted.
                display.BeginPaint(cut).Fill(RECT{0, 0, nWidth, HEIGHT}, Colors::White);
                display.BeginPaint(cut).Text(RECT{0, 0, nWidth, HEIGHT}, text, TEXT_ALIGN::LeftOneLine,
                                             DIALOG_FONT, Colors::Text);
                int nDiffering = 0;
                // Counting first gives one failure for each text, width and density, rather than
                // one for each of up to 333 * 40 = 13320 pixels.
                for (int y = 0; y < HEIGHT; ++y)
                    for (int x = 0; x < nWidth; ++x)
                        nDiffering += display.PixelAt(cut, x, y) != display.PixelAt(whole, x, y);
                EXPECT_EQ(nDiffering, 0) << nDpi << " dpi, " << nWidth << " pixels, text of " << text.size();
                display.DestroySurface(cut);
            }
            display.DestroySurface(whole);
        }
    }
}

TEST_F(PainterTest, CentredTextIsCentredBothWays) {
    const RECT rc{40, 20, 200, 100};
    Painter().Text(rc, u"HOH", TEXT_ALIGN::CenterOneLine, DIALOG_FONT, Colors::Text);

    INK ink = InkAll();
    ASSERT_FALSE(ink.Empty());
    EXPECT_NEAR(ink.CenterX(), (rc.left + rc.right) / 2, 2);
    EXPECT_NEAR(ink.CenterY(), (rc.top + rc.bottom) / 2, 4);
}

TEST_F(PainterTest, CentredLinesStartAtTheTopAndEachCarriageReturnStartsALine) {
    const RECT rc{0, 0, WIDTH, HEIGHT};
    const int nLineHeight = m_display.GetFontMetrics(SYSTEM_FONT).nHeight;
    // The pair \r\n must count as one break. An extra empty line would leave no ink and so no band
    // of its own, but it would double the distance between the last two tops, which is checked
    // below.
    Painter().Text(rc, u"HHHHHHHH\rHH\r\nH", TEXT_ALIGN::CenterLines, SYSTEM_FONT, Colors::Text);

    std::vector<INK> lines = InkBands(rc);
    // The lines are indexed from here on, so a wrong count has to end the test.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_LT(lines[0].top, nLineHeight);
    EXPECT_NEAR(lines[1].top - lines[0].top, nLineHeight, 1);
    EXPECT_NEAR(lines[2].top - lines[1].top, nLineHeight, 1);
    for (const INK& line : lines)
        EXPECT_NEAR(line.CenterX(), WIDTH / 2, 2);
    EXPECT_GT(lines[0].right - lines[0].left, 3 * (lines[1].right - lines[1].left));
}

TEST_F(PainterTest, TextIsBlendedOverWhatIsBelow) {
    // Face differs from the white of SetUp, so a text drawing that painted its own white
    // background would show. It must also be light enough not to count as ink, or the box would
    // cover the whole surface.
    Painter().Fill(RECT{0, 0, WIDTH, HEIGHT}, Colors::Face);
    Painter().Text(RECT{0, 0, WIDTH, HEIGHT}, u"O", TEXT_ALIGN::CenterOneLine, DIALOG_FONT, Colors::Text);

    INK ink = InkAll();
    ASSERT_FALSE(ink.Empty());
    EXPECT_EQ(At(ink.CenterX(), ink.CenterY()), Colors::Face); // the hole of the O
    EXPECT_EQ(At(0, 0), Colors::Face);
}

TEST_F(PainterTest, FontMetricsFollowTheFaceAndSize) {
    FONT_METRICS dialog = m_display.GetFontMetrics(DIALOG_FONT);
    FONT_METRICS small = m_display.GetFontMetrics(FONT_SPEC{u"Tahoma", 8});
    FONT_METRICS system = m_display.GetFontMetrics(SYSTEM_FONT);
    FONT_METRICS unknown = m_display.GetFontMetrics(FONT_SPEC{u"No Such Face At All", 8});

    // 16 points at 96 dpi is an em of 21 pixels; a line is a little more than that.
    EXPECT_GE(dialog.nHeight, 21);
    EXPECT_LE(dialog.nHeight, 30);
    EXPECT_GE(dialog.nAveCharWidth, 8);
    EXPECT_LE(dialog.nAveCharWidth, 14);
    // Each size is rounded to whole pixels on its own, and doubling the smaller one doubles its
    // rounding error, hence the margin of 2.
    EXPECT_NEAR(small.nHeight * 2, dialog.nHeight, 2);
    EXPECT_NEAR(small.nAveCharWidth * 2, dialog.nAveCharWidth, 2);
    EXPECT_GT(system.nHeight, 0);
    EXPECT_GT(system.nAveCharWidth, 0);
    EXPECT_GT(unknown.nHeight, 0) << "fontconfig always offers a stand-in";
    EXPECT_EQ(m_display.GetFontMetrics(FONT_SPEC{u"Tahoma", 0}).nHeight, 0);
}

// Dialog units come from the font's measures at 96 dpi times the scale, so a layout at
// 192 dpi is exactly twice as large; the font drawn is opened at the scale's own size.
TEST_F(PainterTest, FontsFollowTheDensity) {
    // Both base values must be read before the loop changes the scale, which then stays changed on
    // this display.
    const FONT_METRICS base = m_display.GetFontMetrics(DIALOG_FONT);
    const int nBaseLine = InkAfterText(DIALOG_FONT);
    for (int nDpi : {144, 192, 288}) {
        SCOPED_TRACE(nDpi);
        m_display.SetScale(DISPLAY_SCALE::ForDpi(nDpi));
        const FONT_METRICS scaled = m_display.GetFontMetrics(DIALOG_FONT);
        // Adding 48, half of 96, rounds to the nearest pixel: a height of 25 at 144 dpi gives
        // (3600 + 48) / 96 = 38, where plain division would give 37.
        EXPECT_EQ(scaled.nHeight, (base.nHeight * nDpi + 48) / 96);
        EXPECT_EQ(scaled.nAveCharWidth, (base.nAveCharWidth * nDpi + 48) / 96);
        // Letters drawn at another size need not be exact multiples, so a tenth is allowed: a base
        // of 16 pixels at 288 dpi expects 48, give or take 4.
        EXPECT_NEAR(InkAfterText(DIALOG_FONT), nBaseLine * nDpi / 96, nBaseLine * nDpi / 96 / 10)
            << "the text drawn grows with the density";
    }
}

} // namespace
