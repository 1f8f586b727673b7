/*
 * Settles whether the terminal is used, and opens it before making its drivers the current ones.
 * The two functions share the test that standard input and output are both terminals, but ask it
 * at different points.
 */
#include "platform/entry/TerminalChoice.h"

#include "platform/drivers/sdl_display/SdlDisplay.h"
#include "platform/drivers/terminal/TerminalDisplay.h"
#include "platform/drivers/terminal/TerminalProcessDriver.h"
#include "platform/process/ProcessDriver.h"
#include "platform/window/DisplayDriver.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

constexpr const char* DISPLAY_VARIABLES[] = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};

bool HasTerminal() { return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO); }

bool IsDisplayNamed() {
    for (const char* pszName : DISPLAY_VARIABLES) {
        const char* pszValue = std::getenv(pszName);
        if (pszValue && *pszValue) return true;
    }
    return false;
}

} // namespace

bool ChooseTerminal(bool bAsked, CSdlDisplay& desktop) {
    if (bAsked) return true;
    if (!HasTerminal()) return false;
    return !IsDisplayNamed() || !desktop.OpenVideo();
}

bool InstallTerminalDrivers() {
    // Function statics, as the other production drivers: closed after main returns.
    static CTerminalDisplay s_display;
    // Built on s_display, so it is declared after it: statics are destroyed in reverse order, and
    // the display outlives it.
    static CTerminalProcessDriver s_process(s_display);
    // ChooseTerminal returns true for an explicit request before testing for a terminal, so the
    // test is needed here.
    if (!HasTerminal()) {
        std::fprintf(stderr, "tonquil: --terminal needs a terminal on standard input and output\n");
        return false;
    }
    if (!s_display.Open(STDIN_FILENO, STDOUT_FILENO)) {
        const char* pszTerm = std::getenv("TERM");
        std::fprintf(stderr, "tonquil: cannot drive this terminal (TERM=%s)\n", pszTerm ? pszTerm : "");
        return false;
    }
    // Reached only once Open has succeeded; a failure above leaves the current drivers unchanged.
    SetDisplayDriver(&s_display);
    SetProcessDriver(&s_process);
    return true;
}
