/*
 * Turns argv into a start request in a single pass. Each argument is kept for WinMain, ends the
 * options, or is looked up in the option table, whose row then changes the request through its own
 * function. The loop runs only while the action is still Run, so a row or a refusal that sets
 * another action also stops the reading.
 */
#include "platform/entry/CommandLine.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr const char* END_OF_OPTIONS = "--";

// clang-format off
constexpr COMMAND_LINE_OPTION OPTIONS[] = {
    // name        short  what it does                       how it changes the start
    {"--help",    "-h",  "show this help and exit",          [](START_REQUEST& r) { r.action = START_ACTION::ShowHelp; }},
    {"--version", "-V",  "show the version and exit",        [](START_REQUEST& r) { r.action = START_ACTION::ShowVersion; }},
    {"--terminal", nullptr, "run in this terminal, even with a display", [](START_REQUEST& r) { r.bTerminal = true; }},
    // The same setting as TONQUIL_PLAIN=1, which the terminal driver reads when it opens.
    {"--plain",   nullptr, "in a terminal: ASCII frames, words for the command bar",
     [](START_REQUEST&) { setenv("TONQUIL_PLAIN", "1", 1); }},
};
// clang-format on

bool IsOption(const char* pszArgument) { return pszArgument[0] == '-' && pszArgument[1] != '\0'; }

// Whole strings are compared, so joined short forms such as "-hV" match no row; the nullptr that
// results becomes a refusal in ParseCommandLine.
const COMMAND_LINE_OPTION* FindOption(const char* pszArgument) {
    for (const COMMAND_LINE_OPTION& option : OPTIONS) {
        if (std::strcmp(pszArgument, option.pszName) == 0) return &option;
        // Rows without a short form hold nullptr, which strcmp must not be given.
        if (option.pszShort && std::strcmp(pszArgument, option.pszShort) == 0) return &option;
    }
    return nullptr;
}

} // namespace

std::span<const COMMAND_LINE_OPTION> CommandLineOptions() { return OPTIONS; }

START_REQUEST ParseCommandLine(int argc, const char* const* argv) {
    START_REQUEST request;
    bool bOptionsEnded = false;
    for (int i = 1; i < argc && request.action == START_ACTION::Run; ++i) {
        const char* pszArgument = argv[i];
        // A lone "-" is kept as an argument, and so is a second "--", since the first has already
        // ended the options.
        if (bOptionsEnded || !IsOption(pszArgument)) {
            request.arguments.emplace_back(pszArgument);
            continue;
        }
        if (std::strcmp(pszArgument, END_OF_OPTIONS) == 0) {
            bOptionsEnded = true;
            continue;
        }
        const COMMAND_LINE_OPTION* pOption = FindOption(pszArgument);
        if (!pOption) {
            request.action = START_ACTION::Refuse;
            request.strRefused = pszArgument;
            continue;
        }
        pOption->pfnApply(request);
    }
    return request;
}
