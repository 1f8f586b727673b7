// The toolbar's five pictures and the two icons, decoded from the registered bytes,
// compared pixel by pixel with the golden PNGs in tests/res/golden, and checked for what
// each picture must show.
//
// After changing a picture on purpose, look at the enlarged copies this suite writes to
// <build>/tests/res/pictures, then regenerate the goldens:
//
//     TONQUIL_UPDATE_GOLDEN=1 build/tests/res/res_tests --gtest_filter='Pictures.*'
#include "platform/png/PngReader.h"
#include "platform/png/PngWriter.h"
#include "platform/resource/Resources.h"
#include "platform/resource/RgbaImage.h"
#include "res/Resource.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

using RGB = std::array<BYTE, 3>;
constexpr RGB WHITE{255, 255, 255}, SILVER{192, 192, 192}, GREY{128, 128, 128}, BLACK{0, 0, 0};
constexpr RGB NAVY{0, 0, 128}, RED{255, 0, 0}, LIME{0, 255, 0}, DARK_GREEN{0, 128, 0};
constexpr RGB BLUE{0, 0, 255};

constexpr int IMAGE_WIDTH = 16;
constexpr int IMAGE_HEIGHT = 15;
// The file names in ExpectMatchesGolden spell this factor out as "-x12", so the two must change
// together.
constexpr int ENLARGE = 12;

// Leaves out the fourth byte, alpha. A transparent pixel has a colour here too, so callers that
// care must also ask IsTransparent.
RGB ColorAt(const RGBA_IMAGE& image, int x, int y) {
    const BYTE* p = image.At(x, y);
    return {p[0], p[1], p[2]};
}
bool IsTransparent(const RGBA_IMAGE& image, int x, int y) { return image.At(x, y)[3] == 0; }

// Points into the source tree, so an update rewrites the goldens there and not in the build
// directory.
std::string GoldenPath(const std::string& name) {
    return std::string(TONQUIL_SOURCE_DIR) + "/tests/res/golden/" + name + ".png";
}

// Compares with the golden picture (or rewrites it when asked) and leaves an enlarged
// copy to look at.
void ExpectMatchesGolden(const RGBA_IMAGE& image, const std::string& name) {
    const std::filesystem::path lookDir = std::filesystem::path(TONQUIL_BUILD_DIR) / "tests/res/pictures";
    std::filesystem::create_directories(lookDir);
    // Written before the comparison, so there is a copy to look at when the comparison fails.
    WritePng((lookDir / (name + "-x12.png")).string(), EnlargeImage(image, ENLARGE));

    const char* pszUpdate = std::getenv("TONQUIL_UPDATE_GOLDEN");
    // Only the exact value 1 rewrites; with anything else the comparison runs as usual.
    if (pszUpdate && std::string(pszUpdate) == "1") {
        ASSERT_TRUE(WritePng(GoldenPath(name), image));
        // Nothing is compared in this mode: the test passes once the golden is written.
        return;
    }
    const std::optional<RGBA_IMAGE> golden = ReadPng(GoldenPath(name));
    ASSERT_TRUE(golden) << "no golden " << GoldenPath(name);
    // Both sizes must agree before the loop, which uses the image's bounds to index the golden as
    // well.
    ASSERT_EQ(image.nWidth, golden->nWidth);
    ASSERT_EQ(image.nHeight, golden->nHeight);
    int nDiffering = 0;
    for (int y = 0; y < image.nHeight; ++y) {
        for (int x = 0; x < image.nWidth; ++x) {
            // All four bytes count, so a change in transparency alone is a difference, and so is
            // another colour under a transparent pixel.
            if (std::equal(image.At(x, y), image.At(x, y) + 4, golden->At(x, y))) continue;
            // Reports the first five pixels one by one; the rest are only counted, so that a
            // wholly different picture doesn't flood the log.
            if (++nDiffering <= 5) ADD_FAILURE() << name << ": pixel (" << x << ", " << y << ") differs";
        }
    }
    EXPECT_EQ(nDiffering, 0) << name;
}

RGBA_IMAGE ToolbarImage(int nIndex) {
    const std::optional<RGBA_IMAGE> strip =
        DecodeDib(FindResource(RT_BITMAP, IDR_COMMANDBAR, LANG_ENGLISH_UK));
    // ASSERT_TRUE needs a function returning void, so a failure is recorded here and an empty
    // image returned.
    EXPECT_TRUE(strip);
    if (!strip) return {};
    // The pictures stand side by side in one strip: index 2 starts at x = 32.
    return CropImage(*strip, nIndex * IMAGE_WIDTH, 0, IMAGE_WIDTH, IMAGE_HEIGHT);
}

RGBA_IMAGE IconImage(WORD wId) {
    const std::optional<RGBA_IMAGE> icon = DecodeIconImage(FindResource(RT_ICON, wId, LANG_ENGLISH_UK));
    EXPECT_TRUE(icon);
    return icon.value_or(RGBA_IMAGE{});
}

// The colours inside the frame.
std::set<RGB> FaceColors(const RGBA_IMAGE& image) {
    // A set, so tests can demand exactly these colours: a missing one fails as well as an extra
    // one. The loops leave out the one-pixel frame and visit x 1 to 14 and y 1 to 13.
    std::set<RGB> colors;
    for (int y = 1; y < IMAGE_HEIGHT - 1; ++y) {
        for (int x = 1; x < IMAGE_WIDTH - 1; ++x)
            colors.insert(ColorAt(image, x, y));
    }
    return colors;
}

// Separate areas (touching at an edge or a corner) of one colour among the pixels that inside(x, y) accepts.
template <typename TInside> int CountAreas(const RGBA_IMAGE& image, RGB color, TInside inside) {
    // One flag for each pixel, row after row: (x, y) is at y * nWidth + x.
    std::vector<bool> seen(static_cast<std::size_t>(image.nWidth * image.nHeight));
    // The bounds come first, and && stops there, so the neighbours pushed from an edge pixel never
    // reach inside() or the image.
    auto fits = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < image.nWidth && y < image.nHeight && inside(x, y) &&
               !IsTransparent(image, x, y) && ColorAt(image, x, y) == color;
    };
    int nAreas = 0;
    for (int y0 = 0; y0 < image.nHeight; ++y0) {
        for (int x0 = 0; x0 < image.nWidth; ++x0) {
            if (!fits(x0, y0) || seen[static_cast<std::size_t>(y0 * image.nWidth + x0)]) continue;
            // Filling an area marks all of it, so a fitting pixel not yet seen must belong to a
            // new one.
            ++nAreas;
            std::vector<std::pair<int, int>> stack{{x0, y0}};
            while (!stack.empty()) {
                const auto [x, y] = stack.back();
                stack.pop_back();
                // A pixel can be pushed by several neighbours before its turn comes, so it is
                // tested again when taken off. This also ends the loop, as pixels already seen
                // push nothing.
                if (!fits(x, y) || seen[static_cast<std::size_t>(y * image.nWidth + x)]) continue;
                seen[static_cast<std::size_t>(y * image.nWidth + x)] = true;
                // The diagonals are included, so pixels touching only at a corner are one area.
                // The middle step pushes the pixel itself, which is dropped as seen.
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx)
                        stack.emplace_back(x + dx, y + dy);
                }
            }
        }
    }
    return nAreas;
}

// In the order of the strip: the position in this list is the index given to ToolbarImage.
const char* const TOOLBAR_NAMES[] = {"toolbar-about", "toolbar-clear", "toolbar-slow-replay",
                                     "toolbar-replay", "toolbar-fast-replay"};

} // namespace

TEST(Pictures, ToolbarImagesMatchGoldens) {
    for (int i = 0; i < 5; ++i)
        ExpectMatchesGolden(ToolbarImage(i), TOOLBAR_NAMES[i]);
}

TEST(Pictures, IconsMatchGoldens) {
    ExpectMatchesGolden(IconImage(1), "icon-32");
    ExpectMatchesGolden(IconImage(2), "icon-16");
}

TEST(Pictures, EveryToolbarImageIsAWhiteFaceInASilverFrame) {
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(TOOLBAR_NAMES[i]);
        const RGBA_IMAGE image = ToolbarImage(i);
        for (int x = 0; x < IMAGE_WIDTH; ++x) {
            EXPECT_EQ(ColorAt(image, x, 0), SILVER);
            EXPECT_EQ(ColorAt(image, x, IMAGE_HEIGHT - 1), SILVER);
        }
        for (int y = 0; y < IMAGE_HEIGHT; ++y) {
            EXPECT_EQ(ColorAt(image, 0, y), SILVER);
            EXPECT_EQ(ColorAt(image, IMAGE_WIDTH - 1, y), SILVER);
        }
        // The face is sampled at two opposite corners only, since the drawings fill the rest
        // differently.
        EXPECT_EQ(ColorAt(image, 1, 1), WHITE);
        EXPECT_EQ(ColorAt(image, IMAGE_WIDTH - 2, IMAGE_HEIGHT - 2), WHITE);
    }
}

TEST(Pictures, AboutIsANavyQuestionMark) {
    const RGBA_IMAGE image = ToolbarImage(0);
    EXPECT_EQ(FaceColors(image), (std::set<RGB>{WHITE, NAVY}));
    // A hook and a separate dot.
    EXPECT_EQ(CountAreas(image, NAVY, [](int, int) { return true; }), 2);
}

TEST(Pictures, ClearIsBlackLettersBetweenRedBars) {
    const RGBA_IMAGE image = ToolbarImage(1);
    EXPECT_EQ(FaceColors(image), (std::set<RGB>{WHITE, RED, BLACK}));
    // Each start value lies outside the face on the far side, so the first pixel of a colour
    // replaces it. The colour check above makes sure that both colours occur.
    int nTopBlack = IMAGE_HEIGHT, nBottomBlack = -1, nTopRed = IMAGE_HEIGHT, nBottomRed = -1;
    for (int y = 1; y < IMAGE_HEIGHT - 1; ++y) {
        for (int x = 1; x < IMAGE_WIDTH - 1; ++x) {
            const RGB color = ColorAt(image, x, y);
            if (color == BLACK) nTopBlack = std::min(nTopBlack, y), nBottomBlack = std::max(nBottomBlack, y);
            if (color == RED) nTopRed = std::min(nTopRed, y), nBottomRed = std::max(nBottomRed, y);
        }
    }
    // Strict on both sides: red must begin in a row above all black and end in a row below it.
    EXPECT_LT(nTopRed, nTopBlack);
    EXPECT_GT(nBottomRed, nBottomBlack);
    EXPECT_EQ(CountAreas(image, RED, [](int, int) { return true; }), 2) << "a bar above, a bar below";
    EXPECT_EQ(CountAreas(image, BLACK, [](int, int) { return true; }), 3) << "C, L, R";
}

TEST(Pictures, ReplayImagesShowOneTwoThreeTriangles) {
    for (int nTriangles = 1; nTriangles <= 3; ++nTriangles) {
        SCOPED_TRACE(TOOLBAR_NAMES[1 + nTriangles]);
        // One triangle is index 2, the slow replay, and three are index 4, the fast one.
        const RGBA_IMAGE image = ToolbarImage(1 + nTriangles);
        EXPECT_EQ(FaceColors(image), (std::set<RGB>{WHITE, LIME, DARK_GREEN, BLACK}));
        EXPECT_EQ(CountAreas(image, LIME, [](int, int) { return true; }), nTriangles) << "lime left edges";
        // Each lime edge stands left of its body and ends in the black lower edge.
        for (int x = 1; x < IMAGE_WIDTH - 1; ++x) {
            // Stays -1 in a column without lime, which is then skipped. Rows run downwards, so the
            // last match is the lowest.
            int nLowestLime = -1;
            for (int y = 1; y < IMAGE_HEIGHT - 1; ++y) {
                if (ColorAt(image, x, y) == LIME) nLowestLime = y;
            }
            if (nLowestLime < 0) continue;
            // The neighbours stay inside the 16 by 15 image: x + 1 is at most 15 and nLowestLime +
            // 1 at most 14.
            EXPECT_EQ(ColorAt(image, x + 1, nLowestLime - 1), DARK_GREEN) << "column " << x;
            EXPECT_EQ(ColorAt(image, x, nLowestLime + 1), BLACK) << "column " << x;
        }
    }
}

TEST(Pictures, IconsShowATelephone) {
    for (WORD wId : {WORD{1}, WORD{2}}) {
        const RGBA_IMAGE icon = IconImage(wId);
        const int nSize = icon.nWidth;
        SCOPED_TRACE(testing::Message() << nSize << " x " << nSize);
        // Three corners are tested; the bottom right one is not.
        for (auto [x, y] : {std::pair{0, 0}, std::pair{nSize - 1, 0}, std::pair{0, nSize - 1}})
            EXPECT_TRUE(IsTransparent(icon, x, y)) << "outside the outline";
        EXPECT_EQ(ColorAt(icon, nSize / 2, 2), SILVER) << "the body";

        // The handset: blue, all of it in the left half.
        int nBlue = 0;
        for (int y = 0; y < nSize; ++y) {
            for (int x = 0; x < nSize; ++x) {
                // The colour of a transparent pixel isn't seen, so it must not count as handset.
                if (IsTransparent(icon, x, y) || ColorAt(icon, x, y) != BLUE) continue;
                ++nBlue;
                EXPECT_LT(x, nSize / 2);
            }
        }
        // At least 16 blue pixels in the 32-pixel icon and 8 in the 16-pixel one, so the test
        // above can't pass for want of any blue.
        EXPECT_GE(nBlue, nSize / 2);

        // The body ends with its outline's lowest row; the keys are above it, the cords below.
        int nBodyBottom = 0;
        for (int y = 0; y < nSize; ++y) {
            // Follows the middle column down, so the last black pixel wins. Transparent pixels are
            // left out because they may hold black too.
            if (ColorAt(icon, nSize / 2, y) == BLACK && !IsTransparent(icon, nSize / 2, y)) nBodyBottom = y;
        }
        // Counts from column 15 of the large icon, or 7 of the small one, and only above the
        // body's lowest row. CountAreas joins pixels across corners, so each key needs a clear gap
        // all round to count as one of twelve.
        EXPECT_EQ(CountAreas(icon, GREY, [&](int x, int y) { return x >= nSize / 2 - 1 && y < nBodyBottom; }),
                  12)
            << "twelve keys";
        int nCordRuns = 0;
        for (int x = 0; x < nSize; ++x) {
            const bool bOpaque = !IsTransparent(icon, x, nSize - 1);
            // Counts where a run begins: an opaque pixel with a transparent one to its left, or at
            // the left edge. Testing x == 0 first keeps the lookup from reaching column -1.
            if (bOpaque && (x == 0 || IsTransparent(icon, x - 1, nSize - 1))) ++nCordRuns;
        }
        EXPECT_EQ(nCordRuns, 2) << "two cords hang to the bottom edge";
    }
}

// Every size of the icon theme is one of the program's icon images made larger by a
// whole number, each pixel a square of that many: the pixel-art stays crisp.
TEST(Pictures, DesktopIconsAreTheProgramsIconsScaledByWholeNumbers) {
    struct CASE {
        int nSize;
        WORD wId; // the icon image it is made from: 1 the 32-pixel one, 2 the 16-pixel one
        int nScale;
    };
    // Source size times scale gives nSize. 48 isn't a multiple of 32, so it comes from the
    // 16-pixel image, three times as large.
    constexpr CASE CASES[] = {{16, 2, 1}, {32, 1, 1}, {48, 2, 3}, {64, 1, 2}, {128, 1, 4}, {256, 1, 8}};
    for (const CASE& c : CASES) {
        const std::string size = std::to_string(c.nSize);
        const std::string path =
            std::string(TONQUIL_DESKTOP_ICON_DIR) + "/" + size + "x" + size + "/apps/tonquil.png";
        const std::optional<RGBA_IMAGE> exported = ReadPng(path);
        // A missing file ends the whole test, so later sizes aren't looked at.
        ASSERT_TRUE(exported) << path;
        const RGBA_IMAGE source = IconImage(c.wId);
        ASSERT_EQ(exported->nWidth, c.nSize) << path;
        ASSERT_EQ(exported->nHeight, c.nSize) << path;
        int nWrong = 0;
        // Goes from each enlarged pixel back to its source by whole-number division. At scale 3,
        // columns 0 to 2 read source column 0 and column 47 reads column 15. Alpha is compared
        // too.
        for (int y = 0; y < c.nSize; ++y)
            for (int x = 0; x < c.nSize; ++x)
                if (!std::equal(exported->At(x, y), exported->At(x, y) + 4,
                                source.At(x / c.nScale, y / c.nScale)))
                    ++nWrong;
        EXPECT_EQ(nWrong, 0) << path;
    }
}
