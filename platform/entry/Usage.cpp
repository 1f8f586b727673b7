// The texts are tables, one row a line: the keyboard's keys live here and nowhere else
// on the command line's side, so a new key is one more row.
#include "platform/entry/Usage.h"

#include "platform/entry/CommandLine.h"
#include "platform/process/ProgramFolders.h"

#include <filesystem>

namespace {

constexpr const char* PROGRAM_NAME = "tonquil";
constexpr const char* HELP_PAGE_FROM_EXE = "../share/tonquil/help/Tonquil.htm";
// Counted from the start of the line, so it includes the two-space indent Row adds.
constexpr std::size_t KEY_COLUMN = 26; // where the second column of a table starts

constexpr const char* SUMMARY =
    "A sixteen-key DTMF keypad: tap 0-9, *, # and A-D to compose a sequence on the display,\n"
    "then replay it as telephone tones at three speeds from the command bar.\n";

struct KEY_ROW {
    const char* pszKeys;
    const char* pszAction;
};
constexpr KEY_ROW KEYBOARD[] = {
    {"0-9, *, #, A-D", "press that key, on any layout or the numeric keypad"},
    {"Backspace", "take off the last key"},
    {"Delete", "clear the display"},
    {"Ctrl+V, Shift+Insert", "paste a number; spaces and - . ( ) / are skipped"},
    {"Ctrl+C, Ctrl+Insert", "copy the sequence"},
    {"Ctrl+R", "replay, 300 ms a tone"},
    {"Ctrl+Shift+R", "slow replay, 500 ms a tone"},
    {"Ctrl+F", "fast replay, 160 ms a tone"},
    {"Ctrl+I", "show the about box"},
    {"F1", "open the help page"},
    {"Tab, Shift+Tab", "move between the keys, then the command-bar buttons"},
    {"Space, Enter", "press the key or button that has the focus"},
    {"Escape, Ctrl+W, Ctrl+Q", "close the keypad"},
};

// The numbers repeat EXIT_NO_DISPLAY (1) and EXIT_USAGE (2) in Main.cpp by hand, so a change there
// needs one here.
constexpr const char* EXIT_STATUSES =
    "Without a display, in a terminal, the keypad is drawn in the terminal.\n"
    "Exit status: 0 once the keypad is closed; 1 when neither a display nor a terminal\n"
    "could be used, or the display went away; 2 for an option it does not know.\n";

std::string Row(const std::string& strLeft, const char* pszRight) {
    std::string strLine = "  " + strLeft;
    // At least one space always separates the columns: "Escape, Ctrl+W, Ctrl+Q" makes 24
    // characters with the indent and is padded to 26, while a line already 26 long grows to 27 and
    // pushes its second column right.
    strLine.resize(std::max(KEY_COLUMN, strLine.size() + 1), ' ');
    return strLine + pszRight + "\n";
}

// Works on the path's text alone, so the page need not exist: from /usr/bin the ".." folds away to
// give /usr/share/tonquil/help/Tonquil.htm. When the program's folder is unknown, the relative
// path is returned as it stands.
std::string HelpPagePath() {
    const std::string strExeDir = ExecutableDir();
    if (strExeDir.empty()) return HELP_PAGE_FROM_EXE;
    return (std::filesystem::path(strExeDir) / HELP_PAGE_FROM_EXE).lexically_normal().string();
}

} // namespace

std::string UsageText() {
    std::string strText =
        std::string("Usage: ") + PROGRAM_NAME + " [OPTION]...\n" + SUMMARY + "\nKeyboard:\n";
    for (const KEY_ROW& row : KEYBOARD)
        strText += Row(row.pszKeys, row.pszAction);
    strText += "\nOptions:\n";
    // The options come from the table the parser searches, so a row added there shows up here
    // without an edit.
    for (const COMMAND_LINE_OPTION& option : CommandLineOptions()) {
        // Four spaces take the place of "-h, ", which lines up the long names whether or not a row
        // has a short form.
        const std::string strNames = option.pszShort ? std::string(option.pszShort) + ", " + option.pszName
                                                     : std::string("    ") + option.pszName;
        strText += Row(strNames, option.pszHelp);
    }
    strText += "\nHelp page: " + HelpPagePath() + "\n";
    return strText + EXIT_STATUSES;
}

// Ends without a newline; Main.cpp adds it when printing.
std::string VersionLine() { return std::string(PROGRAM_NAME) + " " + TONQUIL_VERSION; }
