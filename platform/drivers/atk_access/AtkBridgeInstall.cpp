#include "platform/drivers/atk_access/AtkBridgeInstall.h"

#include "platform/access/AccessBridge.h"
#include "platform/drivers/atk_access/AccessWish.h"
#include "platform/drivers/atk_access/AtkAccessBridge.h"
#include "platform/process/ProgramFolders.h"
#include "platform/window/AccessObserver.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr char MODULE_NAME[] = "/tonquil-atk.so";

// The module lies in the helper folder: beside the help viewer, which is a helper itself,
// and below the keypad's own folder.
void* OpenModule() {
    for (const std::string& strFolder : {ExecutableDir(), HelperDir()}) {
        const std::string strModule = strFolder + MODULE_NAME;
        if (access(strModule.c_str(), F_OK) == 0) return dlopen(strModule.c_str(), RTLD_NOW | RTLD_LOCAL);
    }
    return dlopen((HelperDir() + MODULE_NAME).c_str(), RTLD_NOW | RTLD_LOCAL);
}

} // namespace

bool AtkBridgeWantedHere() {
    switch (AccessWishFromEnvironment([](const char* pszName) { return std::getenv(pszName); })) {
    case ACCESS_WISH::On:
        return true;
    case ACCESS_WISH::Off:
        return false;
    case ACCESS_WISH::AskDesktop:
        return DesktopWantsAccessibility();
    }
    return false;
}

bool InstallAtkBridge() {
    // Kept open for the life of the process: the bridge's objects live there.
    void* pModule = OpenModule();
    if (!pModule) {
        std::fprintf(stderr, "tonquil: no screen reader support (%s)\n", dlerror());
        return false;
    }
    const auto pfnCreate = reinterpret_cast<PFN_CREATE_ATK_BRIDGE>(dlsym(pModule, "TonquilCreateAtkBridge"));
    CAccessBridge* pBridge = pfnCreate ? pfnCreate(&GetAccessObserver()) : nullptr;
    if (!pBridge) {
        std::fprintf(stderr, "tonquil: the accessibility bus does not answer; no screen reader support\n");
        return false;
    }
    SetAccessBridge(pBridge);
    return true;
}
