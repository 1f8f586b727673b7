// How the entry picks a driver from a seam's table: the first row that runs here; a row
// asked for by name only if it runs; the first row allowed when none runs and none was
// named, so that it says why nothing shows; the desktop's rows only, for a program that
// shows text in a terminal its own way.
#include "platform/base/DriverTable.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Which rows run here, which installs fail, and the installs made, by name.
bool g_bDesktopRuns = false;
bool g_bTerminalRuns = false;
bool g_bTerminalFails = false;
std::string g_strInstalls;

// clang-format off
constexpr DRIVER_ROW ROWS[] = {
    {"desktop",  true,  [] { return g_bDesktopRuns; },  [] { g_strInstalls += "desktop "; return true; }},
    {"terminal", false, [] { return g_bTerminalRuns; }, [] { g_strInstalls += "terminal "; return !g_bTerminalFails; }},
};
// clang-format on

struct CHOICE_CASE {
    const char* pszName;
    bool bDesktopRuns, bTerminalRuns, bTerminalFails;
    DRIVER_REQUEST request;
    DRIVER_RESULT result;
    const char* pszInstalls;
};

TEST(DriverTableTest, InstallsTheRowTheRequestAndTheMachineAllow) {
    // clang-format off
    const CHOICE_CASE cases[] = {
        {"both run: the first", true, true, false, {}, DRIVER_RESULT::Installed, "desktop "},
        {"only the second runs", false, true, false, {}, DRIVER_RESULT::Installed, "terminal "},
        {"none runs: the first says why", false, false, false, {}, DRIVER_RESULT::Installed, "desktop "},
        {"named, and runs", true, true, false, {"terminal"}, DRIVER_RESULT::Installed, "terminal "},
        {"named, not here", true, false, false, {"terminal"}, DRIVER_RESULT::NotHere, ""},
        {"named, fails", true, true, true, {"terminal"}, DRIVER_RESULT::Failed, "terminal "},
        {"named, no such row", true, true, false, {"framebuffer"}, DRIVER_RESULT::NotHere, ""},
        {"windows only", false, true, false, {"", true}, DRIVER_RESULT::Installed, "desktop "},
        {"windows only, the terminal named", true, true, false, {"terminal", true}, DRIVER_RESULT::NotHere, ""},
    };
    // clang-format on
    for (const CHOICE_CASE& c : cases) {
        SCOPED_TRACE(c.pszName);
        g_bDesktopRuns = c.bDesktopRuns;
        g_bTerminalRuns = c.bTerminalRuns;
        g_bTerminalFails = c.bTerminalFails;
        g_strInstalls.clear();
        const char* pszInstalled = nullptr;
        EXPECT_EQ(InstallDriver(ROWS, c.request, &pszInstalled), c.result);
        EXPECT_EQ(g_strInstalls, c.pszInstalls);
        if (c.result == DRIVER_RESULT::Installed) {
            EXPECT_EQ(pszInstalled + std::string(" "), g_strInstalls);
        }
    }
}

} // namespace
