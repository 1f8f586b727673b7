// Starting helper programs when the keypad runs in a terminal.
//
// A helper started the usual way (detached, sharing the terminal) would print over the
// keypad. Here the helper runs on a pseudo-terminal of its own, the size of ours, with
// no display in its environment, so the help viewer writes its page as text there, as
// it does on any terminal without a desktop; when it has ended, the text is shown in
// the keypad's terminal as a page to scroll, and the keypad comes back when the person
// leaves it. Like the spawning driver, it runs only programs in the helper folder, by
// execve with the command line as the one argument: no shell, no PATH.
#pragma once

#include "platform/process/ProcessDriver.h"

#include <optional>
#include <string>

class CTerminalDisplay;

class CTerminalProcessDriver final : public CProcessDriver {
public:
    // Helpers from the running program's helper folder, their text shown on display.
    explicit CTerminalProcessDriver(CTerminalDisplay& display);
    CTerminalProcessDriver(CTerminalDisplay& display, std::string strHelperDir);

    // TRUE when the helper ran; its text has been shown and left by the time it returns.
    BOOL StartProgram(const CString& strProgram, const CString& strCommandLine) override;

private:
    CTerminalDisplay& m_display;
    std::string m_strHelperDir;
};

// Runs strPath with strArgument on a fresh pseudo-terminal of nCols x nRows and
// returns everything it wrote there, once it has ended; nullopt if it could not start.
std::optional<std::string> RunOnPseudoTerminal(const std::string& strPath, const std::string& strArgument,
                                               int nCols, int nRows);
