// Opening a document with the desktop's own handler (xdg-open), for helper programs.
#pragma once

#include <string>

enum class EDesktopOpen {
    OPENED,    // the handler ran and reported success
    FAILED,    // the handler ran and reported failure
    NO_HANDLER // there is no handler to run
};

// Runs xdg-open with strPath as its one argument, without a shell, and waits for it.
EDesktopOpen OpenWithDesktop(const std::string& strPath);
