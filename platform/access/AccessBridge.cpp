// The process-wide accessibility bridge; the null bridge while none is installed.
#include "platform/access/AccessBridge.h"

#include <utility>

namespace {
CAccessBridge g_nullBridge;
CAccessBridge* g_pInstalledBridge = nullptr;
} // namespace

CAccessBridge& GetAccessBridge() { return g_pInstalledBridge ? *g_pInstalledBridge : g_nullBridge; }

bool IsAccessBridgeInstalled() { return g_pInstalledBridge != nullptr; }

CAccessBridge* SetAccessBridge(CAccessBridge* pBridge) { return std::exchange(g_pInstalledBridge, pBridge); }
