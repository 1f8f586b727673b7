#include "platform/drivers/atk_access/AtkBridgeInstall.h"

#include "platform/access/AccessBridge.h"
#include "platform/drivers/atk_access/AccessWish.h"
#include "platform/drivers/atk_access/AtkAccessBridge.h"
#include "platform/process/ProgramFolders.h"
#include "platform/window/AccessObserver.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {
constexpr char MODULE_NAME[] = "/tonquil-atk.so";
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
    const std::string strModule = HelperDir() + MODULE_NAME;
    // Kept open for the life of the process: the bridge's objects live there.
    void* pModule = dlopen(strModule.c_str(), RTLD_NOW | RTLD_LOCAL);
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
