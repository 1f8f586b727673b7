// The SDL window driver where no window can be shown, and the program icon it gives
// its windows. (Its windows themselves are exercised under a real X server.)
#include "platform/drivers/sdl_display/ProgramIcon.h"
#include "platform/drivers/sdl_display/SdlDisplay.h"
#include "platform/resource/Resources.h"
#include "tests/support/DibBuilder.h"

#include <SDL_surface.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Sets (or, with nullptr, removes) an environment variable for the life of the object.
class CScopedEnv {
public:
    // Copies the old value into m_old before changing anything, because the pointer from getenv
    // may no longer be valid once setenv or unsetenv has run.
    CScopedEnv(const char* pName, const char* pValue) : m_name(pName) {
        if (const char* pOld = std::getenv(pName)) m_old = pOld;
        // A null value and an empty one differ: nullptr removes the variable, while "" leaves it
        // set with no text. The "nothing named" and "empty names" cases depend on this.
        pValue ? setenv(pName, pValue, 1) : unsetenv(pName);
    }
    // Puts the saved value back, or removes the variable again if it was not set before.
    ~CScopedEnv() { m_old ? setenv(m_name.c_str(), m_old->c_str(), 1) : unsetenv(m_name.c_str()); }

private:
    std::string m_name;
    // No value means the variable was unset, which is not the same as set to an empty string.
    std::optional<std::string> m_old;
};

struct NO_DISPLAY_CASE {
    const char* pName;
    // In this and the next two fields nullptr means the variable is removed for the case.
    const char* pDisplay;
    const char* pWayland;
    const char* pRuntime;  // XDG_RUNTIME_DIR, where Wayland's sockets are
    const char* pExpected; // the one line on stderr, up to the first reason
};

TEST(SdlDisplayTest, WithoutADisplayItSaysSoInOneLineAndMakesNoSurface) {
    const NO_DISPLAY_CASE cases[] = {
        {"nothing named", nullptr, nullptr, nullptr,
         "tonquil: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set)\n"},
        {"empty names", "", "", nullptr,
         "tonquil: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set)\n"},
        {"no server on DISPLAY", ":59999", nullptr, nullptr,
         "tonquil: no display found (X11 on DISPLAY=:59999: cannot connect)\n"},
        {"no compositor's socket", nullptr, "none", "/nonexistent",
         "tonquil: no display found (Wayland on WAYLAND_DISPLAY=none: no socket at /nonexistent/none)\n"},
        {"no runtime folder for the socket", nullptr, "none", nullptr,
         "tonquil: no display found (Wayland on WAYLAND_DISPLAY=none: XDG_RUNTIME_DIR is not set)\n"},
        {"neither answers: X first, then Wayland", ":59999", "/nonexistent/none", nullptr,
         "tonquil: no display found (X11 on DISPLAY=:59999: cannot connect; "
         "Wayland on WAYLAND_DISPLAY=/nonexistent/none: no socket at /nonexistent/none)\n"},
    };
    for (const NO_DISPLAY_CASE& c : cases) {
        SCOPED_TRACE(c.pName);
        // These objects are declared before the display, so the environment is ready when it is
        // constructed and is restored only after it is destroyed. SDL_VIDEODRIVER is removed so
        // that a driver named in the caller's environment cannot decide the result.
        CScopedEnv display("DISPLAY", c.pDisplay), wayland("WAYLAND_DISPLAY", c.pWayland),
            runtime("XDG_RUNTIME_DIR", c.pRuntime), driver("SDL_VIDEODRIVER", nullptr);
        CSdlDisplay sdl;
        ::testing::internal::CaptureStderr();
        SURFACE_ID first = sdl.CreateSurface(u"none", 100, 100);
        // The second attempt fails like the first but must add nothing to stderr; the exact
        // comparison below would show a repeated line.
        SURFACE_ID second = sdl.CreateSurface(u"none", 100, 100);
        // Ends the capture before the checks, so their own failure messages are not swallowed.
        std::string err = ::testing::internal::GetCapturedStderr();

        EXPECT_EQ(first, 0u);
        EXPECT_EQ(second, 0u);
        EXPECT_EQ(err, c.pExpected) << "one line, once";
        EXPECT_TRUE(sdl.DisplayFailed());
        // Even with the largest argument the call has to come back with no value; if it blocked,
        // the test would hang.
        EXPECT_FALSE(sdl.WaitInput(UINT64_MAX).has_value()) << "no display, nothing to wait for";
        EXPECT_GT(sdl.GetFontMetrics(FONT_SPEC{u"Tahoma", 16}).nHeight, 0) << "fonts need no display";
        // Here first is 0, the ID of no surface. There is nothing to compare, so the check is that
        // painting on it returns.
        sdl.BeginPaint(first).Fill(RECT{0, 0, 10, 10}, Colors::Black); // harmless
    }
}

// A group of a 3x2 image (number 7) and a 5x3 one (number 8): the larger is the icon.
const std::vector<std::vector<int>> SMALL = {{RED, RED, RED}, {RED, RED, RED}};
// The entries are indexes into PALETTE. The top and bottom rows differ, so an image read upside
// down fails the colour check.
const std::vector<std::vector<int>> LARGE = {
    {BLUE, LIME, BLUE, LIME, BLUE},
    {LIME, BLUE, LIME, BLUE, LIME},
    {WHITE, BLACK, WHITE, BLACK, WHITE},
};
// A 1 marks a transparent pixel. Two are set in the top row and one in the bottom, so a vertically
// flipped mask is noticed too.
const std::vector<std::vector<int>> LARGE_MASK = {{1, 0, 0, 0, 1}, {0, 0, 0, 0, 0}, {0, 0, 1, 0, 0}};

// Lays out an icon group as Windows resources store it: a header of three words, then 14 bytes for
// each image, here 6 + 2 * 14 = 34 bytes.
std::vector<BYTE> MakeGroup() {
    std::vector<BYTE> group;
    PutWord(group, 0); // reserved
    PutWord(group, 1); // icons
    // The image count; it must agree with the number of tuples in the loop below.
    PutWord(group, 2);
    // The smaller image comes first, so taking the first entry instead of the largest would give a
    // 3x2 icon and fail.
    for (auto [nSide, nHeight, nId] : {std::tuple{3, 2, 7}, std::tuple{5, 3, 8}}) {
        // Width, height, number of colours and a reserved byte.
        group.insert(group.end(), {BYTE(nSide), BYTE(nHeight), 16, 0});
        PutWord(group, 1);
        // Bits per pixel: 4 bits give the 16 colours stated above.
        PutWord(group, 4);
        // The image's size in bytes is left at 0 here; the real sizes are in the resource entries.
        PutDword(group, 0);
        // This number ties the entry to the RT_ICON resource of the same number, 7 or 8.
        PutWord(group, WORD(nId));
    }
    return group;
}

TEST(ProgramIconTest, TheLargestImageOfGroup128WithItsMaskAsAlpha) {
    // The resource entries point into this vector and the two images, so they must outlive the
    // module.
    const std::vector<BYTE> group = MakeGroup();
    const std::vector<std::vector<int>> noMask = {{0, 0, 0}, {0, 0, 0}};
    const std::vector<BYTE> small = MakeDib(SMALL, true, &noMask);
    const std::vector<BYTE> large = MakeDib(LARGE, true, &LARGE_MASK);
    const RESOURCE_ENTRY entries[] = {
        {RT_GROUP_ICON, 128, LANG_ENGLISH_UK, group.data(), group.size()},
        {RT_ICON, 7, LANG_ENGLISH_UK, small.data(), small.size()},
        {RT_ICON, 8, LANG_ENGLISH_UK, large.data(), large.size()},
    };
    // CreateProgramIcon takes no argument and finds the group through the registered resources, so
    // the module has to exist before the call.
    CResourceModule module(entries);

    SDL_Surface* pIcon = CreateProgramIcon();
    ASSERT_NE(pIcon, nullptr);
    ASSERT_EQ(pIcon->w, 5);
    ASSERT_EQ(pIcon->h, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) {
            Uint8 r = 0, g = 0, b = 0, a = 0;
            // The pitch counts bytes and may include padding, so the row is found on a byte
            // pointer and only then read as 32-bit pixels.
            const auto* pRow =
                reinterpret_cast<const Uint32*>(static_cast<const BYTE*>(pIcon->pixels) + y * pIcon->pitch);
            // Decoding through the surface's own format keeps the test independent of its channel
            // order.
            SDL_GetRGBA(pRow[x], pIcon->format, &r, &g, &b, &a);
            EXPECT_EQ(a, LARGE_MASK[y][x] ? 0 : 255) << x << "," << y;
            // Colour is compared only where the pixel is opaque; what lies under a transparent one
            // is left open.
            if (!LARGE_MASK[y][x]) {
                EXPECT_EQ((COLOR{r, g, b}), PALETTE[LARGE[y][x]]) << x << "," << y;
            }
        }
    SDL_FreeSurface(pIcon);
}

// Holds only while no registered module offers the group, so a test's CResourceModule must not
// outlive that test.
TEST(ProgramIconTest, NoIconWithoutTheGroup) { EXPECT_EQ(CreateProgramIcon(), nullptr); }

} // namespace
