// The process entry. It installs the program's drivers, then builds the four start
// arguments the program's WinMain takes: the module's instance handle, no previous
// instance, the command line (the arguments after the program name, joined by spaces,
// as UTF-16) and SW_SHOW.
#include "platform/entry/ProductionDrivers.h"
#include "platform/framework/WinApp.h"
#include "platform/string/Utf8.h"

#include <string>

namespace {

// The module's instance handle names this object; nothing reads through it.
char g_moduleInstance = 0;

std::u16string CommandLine(int argc, char** argv) {
    std::u16string strLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) strLine.push_back(u' ');
        strLine += Utf8ToUtf16(argv[i]);
    }
    return strLine;
}

} // namespace

int main(int argc, char** argv) {
    InstallProductionDrivers();
    std::u16string strCmdLine = CommandLine(argc, argv);
    return WinMain(reinterpret_cast<HINSTANCE>(&g_moduleInstance), nullptr, strCmdLine.data(), SW_SHOW);
}
