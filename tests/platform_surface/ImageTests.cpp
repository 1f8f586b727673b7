// Bitmaps, icons and screenshots: small hand-built images drawn at known pixels, and a
// PNG read back.
#include "platform/drivers/surface/MemoryDisplay.h"
#include "platform/png/PngReader.h"
#include "tests/support/DibBuilder.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <vector>

namespace {

// Paints a three-row palette picture onto a 40 by 30 surface held in memory and compares the
// pixels with the tables it was built from. These cells index PALETTE, and MakeDib turns them into
// DIB bytes for Bitmap or Icon. The fixture lays down the Face colour first, so a pixel still in
// that colour counts as untouched. The screenshot test sends a mixed drawing through a PNG file
// and back, and the last test uses its own display to follow surface numbers from creation to
// destruction.
const std::vector<std::vector<int>> PICTURE = {
    {RED, LIME, BLUE, BLACK, WHITE},
    {BLUE, RED, LIME, WHITE, BLACK},
    {LIME, BLUE, RED, BLACK, BLACK},
};

class ImageTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_id = m_display.CreateSurface(u"images", 40, 30);
        ASSERT_NE(m_id, 0u);
        // New surfaces start black and the picture has black cells, so a distinct background is
        // needed to tell undrawn pixels from drawn ones.
        m_display.BeginPaint(m_id).Fill(RECT{0, 0, 40, 30}, Colors::Face);
    }
    COLOR At(int x, int y) const { return m_display.PixelAt(m_id, x, y); }

    CMemoryDisplay m_display;
    SURFACE_ID m_id{0};
};

// On a denser screen each image pixel is a square of the whole pixel factor's side.
constexpr int PIXEL_FACTORS[] = {1, 2, 3};

TEST_F(ImageTest, BitmapPartLandsWithItsCornerAtThePointAndGrowsByThePixelFactor) {
    for (int n : PIXEL_FACTORS) {
        m_display.SetScale(DISPLAY_SCALE::ForDpi(DISPLAY_SCALE::BASE_DPI * n));
        for (bool bBottomUp : {true, false}) {
            SCOPED_TRACE(::testing::Message()
                         << (bBottomUp ? "bottom-up" : "top-down") << " at " << n << "x");
            // Without a fresh background, a pass that drew nothing could still succeed on the
            // pixels left by the other row order.
            m_display.BeginPaint(m_id).Fill(RECT{0, 0, 40, 30}, Colors::Face);
            std::vector<BYTE> dib = MakeDib(PICTURE, bBottomUp);
            // Columns 1 to 3 of rows 0 and 1, at (10, 20).
            m_display.BeginPaint(m_id).Bitmap(10, 20, dib, RECT{1, 0, 4, 2});

            // Each screen offset is divided back to a source cell: at 2x, offset (5, 3) gives row
            // 1 and column 5 / 2 + 1 = 3, which is WHITE.
            for (int y = 0; y < 2 * n; ++y)
                for (int x = 0; x < 3 * n; ++x)
                    EXPECT_EQ(At(10 + x, 20 + y), PALETTE[PICTURE[y / n][x / n + 1]]) << x << "," << y;
            EXPECT_EQ(At(9, 20), Colors::Face);
            EXPECT_EQ(At(10 + 3 * n, 20), Colors::Face);
            EXPECT_EQ(At(10, 20 + 2 * n), Colors::Face);
        }
    }
}

TEST_F(ImageTest, IconMaskBitsLeaveTheBackgroundShowing) {
    const std::vector<std::vector<int>> mask = {
        {1, 0, 0, 0, 1},
        {0, 0, 0, 0, 0},
        {1, 1, 0, 1, 1},
    };
    std::vector<BYTE> icon = MakeDib(PICTURE, true, &mask);
    for (int n : PIXEL_FACTORS) {
        SCOPED_TRACE(::testing::Message() << n << "x");
        m_display.SetScale(DISPLAY_SCALE::ForDpi(DISPLAY_SCALE::BASE_DPI * n));
        m_display.BeginPaint(m_id).Fill(RECT{0, 0, 40, 30}, Colors::Face);
        m_display.BeginPaint(m_id).Icon(3, 4, icon);

        // A 1 in the mask keeps the background and a 0 shows the picture: at 3x, offset (14, 0)
        // falls on mask[0][4] and stays Face, while (3, 0) falls on mask[0][1] and is LIME.
        for (int y = 0; y < 3 * n; ++y)
            for (int x = 0; x < 5 * n; ++x)
                EXPECT_EQ(At(3 + x, 4 + y),
                          mask[y / n][x / n] ? Colors::Face : PALETTE[PICTURE[y / n][x / n]])
                    << x << "," << y;
        EXPECT_EQ(At(3, 4 + 3 * n), Colors::Face); // the mask rows are not drawn as colour
    }
}

TEST_F(ImageTest, MalformedImagesDrawNothing) {
    std::vector<BYTE> whole = MakeDib(PICTURE, true);
    std::vector<BYTE> shortByOne(whole.begin(), whole.end() - 1);
    std::vector<BYTE> compressed = whole;
    compressed[16] = 2;               // run-length encoded
    std::vector<BYTE> noMask = whole; // as an icon: the height counts no mask rows
    // The 20-byte cut ends inside the 40-byte header, while shortByOne lacks just the last byte of
    // the image data.
    for (const std::vector<BYTE>& dib :
         {shortByOne, compressed, std::vector<BYTE>(whole.begin(), whole.begin() + 20)}) {
        m_display.BeginPaint(m_id).Bitmap(0, 0, dib, RECT{0, 0, 5, 3});
        m_display.BeginPaint(m_id).Icon(0, 0, dib);
    }
    // These same bytes are a valid bitmap, so they are tried only as an icon.
    m_display.BeginPaint(m_id).Icon(0, 0, noMask);

    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(At(x, y), Colors::Face) << x << "," << y;
}

TEST_F(ImageTest, ScreenshotReadsBackPixelForPixel) {
    CPainter& painter = m_display.BeginPaint(m_id);
    painter.Fill(RECT{0, 0, 20, 30}, COLOR{12, 34, 56});
    painter.Frame(RECT{5, 5, 35, 25}, COLOR{200, 100, 0});
    painter.Bitmap(22, 2, MakeDib(PICTURE, true), RECT{0, 0, 5, 3});
    const CTempFolder temp;
    const std::filesystem::path path = temp.Path() / "painter-roundtrip.png";
    ASSERT_TRUE(m_display.SavePng(m_id, path.string()));
    EXPECT_FALSE(std::filesystem::exists(path.string() + ".tmp"));

    const std::optional<RGBA_IMAGE> image = ReadPng(path.string());
    ASSERT_TRUE(image);
    ASSERT_EQ(image->nWidth, 40);
    ASSERT_EQ(image->nHeight, 30);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            const BYTE* p = image->At(x, y);
            // ASSERT stops at the first wrong pixel instead of reporting up to 1200 of them.
            ASSERT_EQ((COLOR{p[0], p[1], p[2]}), At(x, y)) << x << "," << y;
            ASSERT_EQ(p[3], 255) << x << "," << y;
        }
    EXPECT_FALSE(m_display.SavePng(m_id, (temp.Path() / "missing" / "shot.png").string()));
    EXPECT_FALSE(m_display.SavePng(m_id + 100, path.string()));
}

TEST(MemoryDisplayTest, SurfacesAreCountedAndForgottenByNumber) {
    CMemoryDisplay display;
    SURFACE_ID first = display.CreateSurface(u"one", 30, 20);
    SURFACE_ID second = display.CreateSurface(u"two", 10, 10);
    EXPECT_NE(first, 0u);
    EXPECT_NE(first, second);
    EXPECT_EQ(display.CreateSurface(u"empty", 0, 10), 0u);
    EXPECT_EQ(display.Width(first), 30);
    EXPECT_EQ(display.Height(first), 20);

    display.Present(first);
    display.Present(first);
    EXPECT_EQ(display.PresentCount(first), 2);
    EXPECT_EQ(display.PresentCount(second), 0);
    EXPECT_FALSE(display.WaitInput(UINT64_MAX).has_value());

    display.DestroySurface(first);
    EXPECT_EQ(display.Width(first), 0);
    display.BeginPaint(first).Fill(RECT{0, 0, 30, 20}, Colors::Black); // stale: draws nowhere
    EXPECT_EQ(display.PixelAt(second, 0, 0), Colors::Black);           // new surfaces start black
    // The rectangle overhangs the 10 by 10 surface, so (9, 9) is its last pixel and the rest must
    // be dropped.
    display.BeginPaint(second).Fill(RECT{0, 0, 30, 20}, Colors::White);
    EXPECT_EQ(display.PixelAt(second, 9, 9), Colors::White);
}

} // namespace
