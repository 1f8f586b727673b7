// How the program's entry chooses a driver for a seam: from a table of candidates, one
// row per driver, tried top to bottom, in the manner of SDL's own list of video drivers.
//
// A row names its driver, says whether it can run here (a display that answers, a
// terminal on standard input and output) and installs it, with the drivers that go
// with it (a display's way of starting helper programs). The first row that can run is
// installed; a driver asked for by name is installed only if it can run. When none can
// and none was named, the first row is installed all the same: a program that can show
// nothing must still say why, and that driver says it when first used.
//
// Each driver's folder gives its row's probe and install; the tables themselves are
// the entry's (platform/entry), so a program links only the drivers of its tables.
#pragma once

#include <span>
#include <string_view>

struct DRIVER_REQUEST {
    // The driver asked for by name ("terminal"), or empty for the first that runs here.
    std::string_view svDriver;
    // Only drivers that show windows on a desktop: the program has its own way with a
    // terminal (the help viewer prints its page there).
    bool bWindowsOnly{false};
};

struct DRIVER_ROW {
    const char* pszName;
    bool bWindows; // shows windows on a desktop, rather than in a terminal or on nothing
    // Whether the driver can run here; it says nothing.
    bool (*pfnRunsHere)();
    // False when the driver cannot run after all; it has said why on stderr.
    bool (*pfnInstall)();
};

// Every row's probe that may run anywhere: nothing to ask.
inline bool RunsAnywhere() { return true; }

enum class DRIVER_RESULT {
    Installed,
    NotHere, // the driver asked for cannot run here, or the request allows no row; nothing said
    Failed,  // the driver picked could not be installed; it said why on stderr
};

// Installs the driver the request picks from rows; pszInstalled, when given, is set to
// its name.
DRIVER_RESULT InstallDriver(std::span<const DRIVER_ROW> rows, const DRIVER_REQUEST& request = {},
                            const char** ppszInstalled = nullptr);
