// Bitmaps, icons and screenshots: small hand-built images drawn at known pixels, and a
// PNG read back with libpng.
#include "platform/drivers/surface/MemoryDisplay.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <vector>

namespace {

// The standard 16-colour palette, in table order.
constexpr COLOR PALETTE[16] = {
    {0, 0, 0},     {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128}, {128, 0, 128},
    {0, 128, 128}, {192, 192, 192}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0}, {255, 255, 0},
    {0, 0, 255},   {255, 0, 255},   {0, 255, 255},   {255, 255, 255},
};
constexpr int BLACK = 0, RED = 9, LIME = 10, BLUE = 12, WHITE = 15;

void PutDword(std::vector<BYTE>& out, std::uint32_t n) {
    for (int i = 0; i < 4; ++i)
        out.push_back(BYTE(n >> (8 * i)));
}
void PutWord(std::vector<BYTE>& out, std::uint16_t n) {
    out.push_back(BYTE(n));
    out.push_back(BYTE(n >> 8));
}

// A 4-bit packed DIB of the colour indices in rows (top row first), stored bottom-up
// or top-down; for an icon, the mask rows (1 = transparent) follow the colour rows.
std::vector<BYTE> MakeDib(const std::vector<std::vector<int>>& rows, bool bBottomUp,
                          const std::vector<std::vector<int>>* pMask = nullptr) {
    int nWidth = int(rows[0].size()), nHeight = int(rows.size());
    int nStoredHeight = pMask ? 2 * nHeight : nHeight;
    std::vector<BYTE> dib;
    PutDword(dib, 40);
    PutDword(dib, std::uint32_t(nWidth));
    PutDword(dib, std::uint32_t(bBottomUp ? nStoredHeight : -nStoredHeight));
    PutWord(dib, 1);
    PutWord(dib, 4);
    for (int i = 0; i < 6; ++i)
        PutDword(dib, 0); // compression, image size, resolutions, colours used and important
    for (COLOR c : PALETTE) {
        dib.insert(dib.end(), {c.b, c.g, c.r, 0});
    }
    auto putRows = [&](const std::vector<std::vector<int>>& src, int nBits) {
        int nStride = ((nWidth * nBits + 31) / 32) * 4;
        for (int i = 0; i < nHeight; ++i) {
            const std::vector<int>& row = src[bBottomUp ? nHeight - 1 - i : i];
            std::vector<BYTE> bytes(nStride, 0);
            for (int x = 0; x < nWidth; ++x)
                bytes[x * nBits / 8] |= BYTE(row[x] << (8 - nBits - (x * nBits) % 8));
            dib.insert(dib.end(), bytes.begin(), bytes.end());
        }
    };
    putRows(rows, 4);
    if (pMask) putRows(*pMask, 1);
    return dib;
}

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
        m_display.BeginPaint(m_id).Fill(RECT{0, 0, 40, 30}, Colors::Face);
    }
    COLOR At(int x, int y) const { return m_display.PixelAt(m_id, x, y); }

    CMemoryDisplay m_display;
    SURFACE_ID m_id{0};
};

TEST_F(ImageTest, BitmapPartLandsWithItsCornerAtThePoint) {
    for (bool bBottomUp : {true, false}) {
        SCOPED_TRACE(bBottomUp ? "bottom-up" : "top-down");
        m_display.BeginPaint(m_id).Fill(RECT{0, 0, 40, 30}, Colors::Face);
        std::vector<BYTE> dib = MakeDib(PICTURE, bBottomUp);
        // Columns 1 to 3 of rows 0 and 1, at (10, 20).
        m_display.BeginPaint(m_id).Bitmap(10, 20, dib, RECT{1, 0, 4, 2});

        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                EXPECT_EQ(At(10 + x, 20 + y), PALETTE[PICTURE[y][x + 1]]) << x << "," << y;
        EXPECT_EQ(At(9, 20), Colors::Face);
        EXPECT_EQ(At(13, 20), Colors::Face);
        EXPECT_EQ(At(10, 22), Colors::Face);
    }
}

TEST_F(ImageTest, IconMaskBitsLeaveTheBackgroundShowing) {
    const std::vector<std::vector<int>> mask = {
        {1, 0, 0, 0, 1},
        {0, 0, 0, 0, 0},
        {1, 1, 0, 1, 1},
    };
    std::vector<BYTE> icon = MakeDib(PICTURE, true, &mask);
    m_display.BeginPaint(m_id).Icon(3, 4, icon);

    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(At(3 + x, 4 + y), mask[y][x] ? Colors::Face : PALETTE[PICTURE[y][x]]) << x << "," << y;
    EXPECT_EQ(At(3, 7), Colors::Face); // the mask rows are not drawn as colour
}

TEST_F(ImageTest, MalformedImagesDrawNothing) {
    std::vector<BYTE> whole = MakeDib(PICTURE, true);
    std::vector<BYTE> shortByOne(whole.begin(), whole.end() - 1);
    std::vector<BYTE> compressed = whole;
    compressed[16] = 2;               // run-length encoded
    std::vector<BYTE> noMask = whole; // as an icon: the height counts no mask rows
    for (const std::vector<BYTE>& dib :
         {shortByOne, compressed, std::vector<BYTE>(whole.begin(), whole.begin() + 20)}) {
        m_display.BeginPaint(m_id).Bitmap(0, 0, dib, RECT{0, 0, 5, 3});
        m_display.BeginPaint(m_id).Icon(0, 0, dib);
    }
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
    const std::filesystem::path path = std::filesystem::path(::testing::TempDir()) / "painter-roundtrip.png";
    ASSERT_TRUE(m_display.SavePng(m_id, path.string()));
    EXPECT_FALSE(std::filesystem::exists(path.string() + ".tmp"));

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_NE(png_image_begin_read_from_file(&image, path.c_str()), 0) << image.message;
    image.format = PNG_FORMAT_RGB;
    std::vector<BYTE> rgb(PNG_IMAGE_SIZE(image));
    ASSERT_NE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr), 0) << image.message;
    ASSERT_EQ(int(image.width), 40);
    ASSERT_EQ(int(image.height), 30);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            const BYTE* p = &rgb[(std::size_t(y) * 40 + x) * 3];
            ASSERT_EQ((COLOR{p[0], p[1], p[2]}), At(x, y)) << x << "," << y;
        }
    std::filesystem::remove(path);

    EXPECT_FALSE(m_display.SavePng(m_id, "/nonexistent-folder/shot.png"));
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
    display.BeginPaint(second).Fill(RECT{0, 0, 30, 20}, Colors::White);
    EXPECT_EQ(display.PixelAt(second, 9, 9), Colors::White);
}

} // namespace
