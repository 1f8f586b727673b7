/*
 * Brings the terminal drivers up in one pass: check both standard streams, gather options from the
 * environment, open the display, and only then register the display and process drivers. Either
 * failure returns before registration, so the drivers set earlier stay in place.
 */
#include "platform/drivers/terminal/TerminalInstall.h"

#include "platform/drivers/terminal/TerminalDisplay.h"
#include "platform/drivers/terminal/TerminalProcessDriver.h"
#include "platform/process/ProcessDriver.h"
#include "platform/window/DisplayDriver.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <unistd.h>

bool TerminalRunsHere() { return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO); }

bool InstallTerminalDisplay() {
    // Function statics, as the other production drivers: closed after main returns.
    static CTerminalDisplay s_display;
    // Built after s_display, whose reference it keeps, and so destroyed before it.
    static CTerminalProcessDriver s_process(s_display);
    if (!TerminalRunsHere()) {
        std::fprintf(stderr, "tonquil: no terminal on standard input and output\n");
        return false;
    }
    TERMINAL_OPTIONS options;
    // The escape delay a person has set for curses programs, in milliseconds.
    constexpr long MAX_ESCAPE_DELAY_MS = 10000;
    if (const char* pszDelay = std::getenv("ESCDELAY")) {
        char* pEnd = nullptr;
        const long nDelay = std::strtol(pszDelay, &pEnd, 10);
        // The whole value must be a number in range: "50" is taken, while "50ms", an empty value
        // or -1 leaves the default delay.
        if (pEnd != pszDelay && *pEnd == '\0' && nDelay >= 0 && nDelay <= MAX_ESCAPE_DELAY_MS)
            options.nEscapeDelayMs = static_cast<int>(nDelay);
    }
    const char* pszPlain = std::getenv("TONQUIL_PLAIN");
    // Unset, empty and "0" mean off; any other value, even "no", turns it on.
    options.bPlain = pszPlain && *pszPlain && std::string_view(pszPlain) != "0";
    if (!s_display.Open(STDIN_FILENO, STDOUT_FILENO, options)) {
        const char* pszTerm = std::getenv("TERM");
        std::fprintf(stderr, "tonquil: cannot drive this terminal (TERM=%s)\n", pszTerm ? pszTerm : "");
        return false;
    }
    SetDisplayDriver(&s_display);
    SetProcessDriver(&s_process);
    return true;
}
