// The accessibility bridge of the real program: ATK objects for the window system's
// nodes (AtkObjects.h), exported on the accessibility bus by atk-bridge.
//
// It is built as a module of its own (tonquil-atk.so), which links ATK, atk-bridge and
// GLib, and is loaded only when someone listens (AtkBridgeInstall.h), so the program
// itself links none of them. The module's one entry, TonquilCreateAtkBridge, makes the
// bridge and starts atk-bridge; nullptr when atk-bridge does not start. The application
// takes the name of its first window.
#pragma once

#include "platform/access/AccessBridge.h"

extern "C" {
using PFN_CREATE_ATK_BRIDGE = CAccessBridge* (*)(CAccessHost* pHost);
CAccessBridge* TonquilCreateAtkBridge(CAccessHost* pHost);
}
