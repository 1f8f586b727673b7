// Opening a document with the desktop's own handler (xdg-open), for helper programs.
#pragma once

#include <string>

enum class DESKTOP_OPEN {
    Opened,   // the handler ran and reported success
    Failed,   // the handler ran and reported failure
    NoHandler // there is no handler to run
};

// Runs xdg-open with strPath as its one argument, without a shell, and waits for it.
DESKTOP_OPEN OpenWithDesktop(const std::string& strPath);
