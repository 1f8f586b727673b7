// The ATK bridge's row in the program's table of accessibility drivers (platform/entry).
//
// The bridge is the module tonquil-atk.so from the program's helper folder, opened at
// run time, so a program nobody reads pays for a look at the environment (and, at
// most, one question on the session bus: AccessWish.h) and links no accessibility
// library. The application is named on the bus by the program's first window.
#pragma once

// Whether someone listens (AccessWish.h).
bool AtkBridgeWantedHere();
// Opens the module and starts the bridge; false, said on stderr, where the module is
// missing or the accessibility bus does not answer: the program runs as if nobody
// listened.
bool InstallAtkBridge();
