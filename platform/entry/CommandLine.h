// The program's command line: a few options for the person at a terminal, read before
// anything else starts; everything else is passed on to WinMain, where it has no effect.
//
// Options are rows of one table, read top to bottom; a row names the option, its short
// form, what it does in the usage text, and how it changes the start request. Arguments
// that do not begin with "-" (and everything after "--") are passed on; an option no
// row names refuses the start.
#pragma once

#include <span>
#include <string>
#include <vector>

enum class START_ACTION { Run, ShowHelp, ShowVersion, Refuse };

struct START_REQUEST {
    START_ACTION action{START_ACTION::Run};
    std::vector<std::string> arguments; // passed on to WinMain
    std::string strRefused;             // the option no row names, for Refuse
    bool bTerminal{false};              // run in the terminal even with a display
};

struct COMMAND_LINE_OPTION {
    const char* pszName;  // "--help"
    const char* pszShort; // "-h", or nullptr
    const char* pszHelp;  // one line for the usage text
    void (*pfnApply)(START_REQUEST& request);
};

// Every option, in the order the usage text lists them.
std::span<const COMMAND_LINE_OPTION> CommandLineOptions();

// Reads argv[1..argc-1]. The first option that shows something or refuses the start
// decides the action; options after it are not looked at.
START_REQUEST ParseCommandLine(int argc, const char* const* argv);
