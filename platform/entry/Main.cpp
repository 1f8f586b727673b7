// The process entry. It answers the command line's own options (CommandLine.h), or
// installs the program's drivers and builds the four start arguments the program's
// WinMain takes: the module's instance handle, no previous instance, the command line
// (the arguments left after the options, joined by spaces, as UTF-16) and SW_SHOW.
//
// The exit status is WinMain's, except that a program that could show no window at all
// ends with 1, whatever it made of that: a failure is never reported as success.
#include "platform/entry/CommandLine.h"
#include "platform/entry/ProductionDrivers.h"
#include "platform/entry/Usage.h"
#include "platform/framework/WinApp.h"
#include "platform/string/Utf8.h"
#include "platform/window/DisplayDriver.h"

#include <cstdio>
#include <optional>
#include <string>

namespace {

constexpr int EXIT_NO_DISPLAY = 1;
constexpr int EXIT_WRITE_FAILED = 1;
constexpr int EXIT_USAGE = 2;

// The module's instance handle names this object; nothing reads through it.
char g_moduleInstance = 0;

std::u16string CommandLine(const std::vector<std::string>& arguments) {
    std::u16string strLine;
    for (const std::string& strArgument : arguments) {
        if (!strLine.empty()) strLine.push_back(u' ');
        strLine += Utf8ToUtf16(strArgument);
    }
    return strLine;
}

int Print(const std::string& strText) {
    std::fputs(strText.c_str(), stdout);
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? EXIT_SUCCESS : EXIT_WRITE_FAILED;
}

// The exit status when the command line asks for something other than a run.
std::optional<int> Answer(const START_REQUEST& request) {
    switch (request.action) {
    case START_ACTION::ShowHelp:
        return Print(UsageText());
    case START_ACTION::ShowVersion:
        return Print(VersionLine() + "\n");
    case START_ACTION::Refuse:
        std::fprintf(stderr, "tonquil: unknown option %s\n%s", request.strRefused.c_str(),
                     UsageText().c_str());
        return EXIT_USAGE;
    case START_ACTION::Run:
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv) {
    const START_REQUEST request = ParseCommandLine(argc, argv);
    if (const std::optional<int> nStatus = Answer(request)) return *nStatus;
    if (!InstallProductionDrivers(request.bTerminal)) return EXIT_NO_DISPLAY;
    std::u16string strCmdLine = CommandLine(request.arguments);
    const int nStatus =
        WinMain(reinterpret_cast<HINSTANCE>(&g_moduleInstance), nullptr, strCmdLine.data(), SW_SHOW);
    return nStatus == EXIT_SUCCESS && InstalledDisplayFailed() ? EXIT_NO_DISPLAY : nStatus;
}
