// tonquil-help: shows one of Tonquil's help pages so that the person sees it.
//
//     tonquil-help [--text] file:NAME
//
// NAME is a page among the installed help pages (the helper folder's
// ../../share/tonquil/help), a bare file name, so the argument can only ever pick one of
// our own pages. With a desktop session the page goes to the desktop's handler, normally
// the browser; when there is none, or it fails, the viewer shows the page in a window of
// its own (HelpWindow.h). Without a display that opens, the page is printed as plain text
// on stdout, but only when stdout is a terminal that someone reads: started from the
// desktop's menu, printed text would be seen by no one. --text prints it in any case,
// for a program that shows the text itself.
#include "help/HelpPage.h"
#include "help/HelpPageFile.h"
#include "help/HelpWindow.h"
#include "help/HtmlText.h"
#include "platform/entry/DriverTables.h"
#include "platform/process/DesktopOpener.h"
#include "platform/process/ProgramFolders.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

constexpr std::string_view PROGRAM_NAME = "tonquil-help";
constexpr std::string_view FILE_PREFIX = "file:";
constexpr std::string_view TEXT_OPTION = "--text";
// The viewer is itself a helper program, so its own folder is the helper folder.
constexpr const char* HELP_DIR_FROM_HELPERS = "/../../share/tonquil/help";

constexpr int EXIT_OK = 0;
constexpr int EXIT_NO_PAGE = 1;
constexpr int EXIT_USAGE = 2;

struct VIEWER_ARGUMENTS {
    bool bValid{false};
    bool bText{false};
    std::string_view svName;
};

VIEWER_ARGUMENTS ParseArguments(int argc, char** argv) {
    VIEWER_ARGUMENTS arguments;
    int nNext = 1;
    if (nNext < argc && argv[nNext] == TEXT_OPTION) {
        arguments.bText = true;
        ++nNext;
    }
    if (nNext + 1 != argc) return arguments;
    const std::string_view svArgument = argv[nNext];
    if (!svArgument.starts_with(FILE_PREFIX)) return arguments;
    arguments.svName = svArgument.substr(FILE_PREFIX.size());
    arguments.bValid = true;
    return arguments;
}

bool HasDesktopSession() {
    for (const char* pszVariable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* pszValue = std::getenv(pszVariable);
        if (pszValue && *pszValue) return true;
    }
    return false;
}

int Usage() {
    std::cerr << PROGRAM_NAME << ": expected [--text] file:PAGE (for example file:Tonquil.htm)\n";
    return EXIT_USAGE;
}

int Fail(const std::string& strWhy, int nStatus) {
    std::cerr << PROGRAM_NAME << ": " << strWhy << "\n";
    return nStatus;
}

// The page in the viewer's own window, on a display driver from the program's table
// that shows windows: in a terminal the page is printed instead.
bool ShowInWindow(const std::string& strHtml) {
    InstallDriver(ClockDrivers());
    if (InstallDriver(DisplayDrivers(), DRIVER_REQUEST{.svDriver = {}, .bWindowsOnly = true}) !=
        DRIVER_RESULT::Installed)
        return false;
    // Its own application on the accessibility bus, named by its window.
    InstallDriver(AccessDrivers());
    // A second request for help while the page is up brings it forward.
    if (BringHelpWindowForward()) return true;
    return RunHelpWindow(CreateHelpWindow(BuildHelpPage(strHtml)));
}

// The width the text is laid out for: the terminal's, when it is narrower than a page's
// usual 78 columns, so a narrow terminal shows whole lines rather than each one broken
// again where it runs over.
int TextWidth() {
    constexpr int PAGE_COLUMNS = 78;
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0) return PAGE_COLUMNS;
    return std::min<int>(PAGE_COLUMNS, size.ws_col);
}

int PrintText(const std::string& strHtml) {
    std::cout << HtmlToText(strHtml, TextWidth());
    std::cout.flush();
    return std::cout ? EXIT_OK : EXIT_NO_PAGE;
}

} // namespace

int main(int argc, char** argv) {
    const VIEWER_ARGUMENTS arguments = ParseArguments(argc, argv);
    if (!arguments.bValid) return Usage();

    const std::string strHelperDir = ExecutableDir();
    if (strHelperDir.empty()) return Fail("cannot find the folder it was installed in", EXIT_NO_PAGE);
    const std::string strHelpDir =
        std::filesystem::path(strHelperDir + HELP_DIR_FROM_HELPERS).lexically_normal().string();
    const PAGE_FILE page = ReadHelpPageFile(strHelpDir, arguments.svName);
    if (page.eResult != PAGE_FILE_RESULT::Read)
        return Fail(DescribePageFileResult(page, strHelpDir, arguments.svName),
                    page.eResult == PAGE_FILE_RESULT::NotAName ? EXIT_USAGE : EXIT_NO_PAGE);

    if (arguments.bText) return PrintText(page.strText);
    if (HasDesktopSession()) {
        if (OpenWithDesktop(page.strPath) == DESKTOP_OPEN::Opened) return EXIT_OK;
        if (ShowInWindow(page.strText)) return EXIT_OK;
    }
    if (isatty(STDOUT_FILENO)) return PrintText(page.strText);
    return Fail("no desktop handler, display or terminal to show " + page.strPath + " on", EXIT_NO_PAGE);
}
