// tonquil-help: shows one of Tonquil's help pages.
//
// Started with one argument, "file:NAME", where NAME is a page among the installed help
// pages (the helper folder's ../../share/tonquil/help). With a desktop session the page
// goes to the desktop's handler, normally the browser; without one, or when the handler
// fails, the page is printed on stdout as plain text. The name is a bare file name, so
// the argument can only ever pick one of our own pages.
#include "help/HtmlText.h"
#include "platform/process/DesktopOpener.h"
#include "platform/process/ProgramFolders.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view PROGRAM_NAME = "tonquil-help";
constexpr std::string_view FILE_PREFIX = "file:";
// The viewer is itself a helper program, so its own folder is the helper folder.
constexpr const char* HELP_DIR_FROM_HELPERS = "/../../share/tonquil/help/";

constexpr int EXIT_OK = 0;
constexpr int EXIT_NO_PAGE = 1;
constexpr int EXIT_USAGE = 2;

bool IsPlainFileName(std::string_view svName) {
    return !svName.empty() && svName.find('/') == std::string_view::npos &&
           svName.find("..") == std::string_view::npos;
}

bool HasDesktopSession() {
    for (const char* pszVariable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* pszValue = std::getenv(pszVariable);
        if (pszValue && *pszValue) return true;
    }
    return false;
}

bool ReadFile(const std::string& strPath, std::string& strText) {
    std::ifstream file(strPath, std::ios::binary);
    if (!file) return false;
    std::ostringstream text;
    text << file.rdbuf();
    strText = text.str();
    return !file.bad();
}

int Usage() {
    std::cerr << PROGRAM_NAME << ": expected one argument, file:PAGE (for example file:Tonquil.htm)\n";
    return EXIT_USAGE;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) return Usage();
    const std::string_view svArgument = argv[1];
    if (!svArgument.starts_with(FILE_PREFIX)) return Usage();
    const std::string_view svName = svArgument.substr(FILE_PREFIX.size());
    if (!IsPlainFileName(svName)) {
        std::cerr << PROGRAM_NAME << ": \"" << svName << "\" is not the name of a help page\n";
        return EXIT_USAGE;
    }

    const std::string strHelperDir = ExecutableDir();
    const std::string strPath =
        std::filesystem::path(strHelperDir + HELP_DIR_FROM_HELPERS + std::string(svName))
            .lexically_normal()
            .string();
    std::string strHtml;
    if (strHelperDir.empty() || !ReadFile(strPath, strHtml)) {
        std::cerr << PROGRAM_NAME << ": no help page " << svName << " (looked for " << strPath << ")\n";
        return EXIT_NO_PAGE;
    }

    if (HasDesktopSession()) {
        const DESKTOP_OPEN eOpened = OpenWithDesktop(strPath);
        if (eOpened == DESKTOP_OPEN::Opened) return EXIT_OK;
        if (eOpened == DESKTOP_OPEN::Failed)
            std::cerr << PROGRAM_NAME << ": the desktop could not open " << strPath << "; showing it here\n";
    }
    std::cout << HtmlToText(strHtml);
    std::cout.flush();
    return std::cout ? EXIT_OK : EXIT_NO_PAGE;
}
