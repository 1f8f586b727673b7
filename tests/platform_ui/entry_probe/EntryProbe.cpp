// A program on the platform's entry that prints the four start arguments it was given:
// whether there is an instance, the previous instance, the command line's code units in
// hex, and the show state.
#include "platform/entry/ProductionDrivers.h"
#include "platform/framework/WinApp.h"

#include <cstdio>

// The probe opens nothing, so it stands in for the program's choice of drivers and links
// none of them.
void InstallProductionDrivers() {}

int WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPTSTR lpCmdLine, int nCmdShow) {
    std::printf("instance %s, previous %s, show %d, line", hInstance ? "set" : "null",
                hPrevInstance ? "set" : "null", nCmdShow);
    for (const char16_t* p = lpCmdLine; *p; ++p)
        std::printf(" %04X", unsigned(*p));
    std::printf(".\n");
    return 3;
}
