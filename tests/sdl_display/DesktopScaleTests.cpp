// The desktop's density as the X desktop states it: Xft.dpi in the resource database and
// GDK_SCALE, each strictly parsed and bounded, and the scale the two make together; the
// density lowered to one at which the windows fit the screen.
#include "platform/drivers/sdl_display/DesktopScale.h"
#include "platform/drivers/sdl_display/WindowRoom.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

struct XFT_DPI_CASE {
    const char* pResources;
    std::optional<int> expected;
};

TEST(DesktopScaleTest, XftDpiIsReadFromTheResourceDatabaseStrictly) {
    const XFT_DPI_CASE cases[] = {
        {"Xft.dpi:\t192\n", 192},
        {"Xcursor.size:\t24\nXft.dpi:\t144\nXft.antialias:\t1\n", 144},
        {"Xft.dpi:  120.5", 121},
        {"Xft.dpi:\t96.49\n", 96},
        {" Xft.dpi :\t192\n", 192},
        {"Xft.dpi:\t192\nXft.dpi:\t96\n", 96},
        {"", std::nullopt},
        {"Xft.dpix:\t192\n", std::nullopt},
        {"*dpi:\t192\n", std::nullopt},
        {"Xft.dpi:\n", std::nullopt},
        {"Xft.dpi:\t0\n", std::nullopt},
        {"Xft.dpi:\t-96\n", std::nullopt},
        {"Xft.dpi:\t192dpi\n", std::nullopt},
        {"Xft.dpi:\t1e3\n", std::nullopt},
        {"Xft.dpi:\t192.\n", std::nullopt},
        {"Xft.dpi:\t.5\n", std::nullopt},
        {"Xft.dpi:\t99999999999999999999\n", std::nullopt},
        {"Xft.dpi:\t96.12345\n", std::nullopt},
        {"Xft.dpi\t192\n", std::nullopt},
    };
    for (const XFT_DPI_CASE& c : cases)
        EXPECT_EQ(ParseXftDpi(c.pResources), c.expected) << '"' << c.pResources << '"';
}

TEST(DesktopScaleTest, GdkScaleIsOneWholeNumberFromOneToEight) {
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"1", 1},
        {"2", 2},
        {"8", 8},
        {nullptr, std::nullopt},
        {"", std::nullopt},
        {"0", {}},
        {"9", std::nullopt},
        {"12", std::nullopt},
        {"2.0", std::nullopt},
        {" 2", std::nullopt},
        {"+2", {}},
        {"two", std::nullopt},
    };
    for (const auto& [pValue, expected] : cases)
        EXPECT_EQ(ParseGdkScale(pValue), expected) << (pValue ? pValue : "(unset)");
}

struct X11_SCALE_CASE {
    const char* pResources;
    const char* pGdkScale;
    DISPLAY_SCALE expected;
};

TEST(DesktopScaleTest, TheXDesktopsScaleIsXftDpiTimesGdkScale) {
    const X11_SCALE_CASE cases[] = {
        {nullptr, nullptr, {96, 1}},
        {"Xft.dpi:\t192\n", nullptr, {192, 2}},
        {nullptr, "2", {192, 2}},
        {"Xft.dpi:\t192\n", "2", {384, 4}},
        {"Xft.dpi:\t144\n", nullptr, {144, 2}}, // bitmaps by the nearest whole factor, halves up
        {"Xft.dpi:\t120\n", nullptr, {120, 1}},
        {"Xft.dpi:\t72\n", nullptr, {96, 1}}, // never smaller than an ordinary screen
        {"Xft.dpi:\t5000\n", "8", {768, 8}},  // nor beyond eight times it
        {"Xft.dpi:\tlots\n", "big", {96, 1}}, // nonsense is as if unset
    };
    for (const X11_SCALE_CASE& c : cases) {
        const DISPLAY_SCALE scale = X11DesktopScale(c.pResources, c.pGdkScale);
        EXPECT_EQ(scale.nDpi, c.expected.nDpi)
            << (c.pResources ? c.pResources : "-") << " " << (c.pGdkScale ? c.pGdkScale : "-");
        EXPECT_EQ(scale.nPixels, c.expected.nPixels) << (c.pResources ? c.pResources : "-");
    }
}

} // namespace

// Windows shrink with the density, but not in proportion: the fit is found by halving.
TEST(WindowRoomTest, TheHighestFittingDensityIsFoundBetweenOneThatFitsAndOneThatDoesNot) {
    struct CASE {
        int nLow, nHigh, nLimit; // fits(dpi) holds up to nLimit
    } cases[] = {{96, 768, 228}, {96, 768, 767}, {96, 768, 96}, {96, 97, 96}, {120, 300, 211}};
    for (const CASE& c : cases) {
        int nCalls = 0;
        auto fits = [&](int nDpi) {
            ++nCalls;
            return nDpi <= c.nLimit;
        };
        EXPECT_EQ(HighestFittingDpi(c.nLow, c.nHigh, fits), c.nLimit) << c.nLow << ".." << c.nHigh;
        EXPECT_LE(nCalls, 10) << "each try measures every window again";
    }
}
