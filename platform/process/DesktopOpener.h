// Opening a document with the desktop's own handler (xdg-open), for helper programs.
#pragma once

#include <string>

enum class DESKTOP_OPEN {
    Opened,   // the handler ran and reported success
    Failed,   // the handler ran and reported failure
    NoHandler // there is no handler to run
};

// Runs xdg-open (from an absolute PATH folder) with strPath as its one argument, without a
// shell and with its standard streams on the null device, and waits for it.
DESKTOP_OPEN OpenWithDesktop(const std::string& strPath);
