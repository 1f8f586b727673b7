// The programs' tables of drivers, one per seam (platform/base/DriverTable.h says how a
// row is chosen). Every program chooses from these: the keypad, its help viewer and
// tonquil-play. Each table is a library of its own, so a program links the drivers of
// the tables it uses and no others.
//
// A new driver is a folder under platform/drivers that gives its row's probe and
// install, one row here, and one run of its seam's contract test (tests/support).
#pragma once

#include "platform/base/DriverTable.h"

#include <span>

// A window where a display is named and opens; else the terminal the program was
// started from; else, when neither can run, the window, which says that no display was
// found.
std::span<const DRIVER_ROW> DisplayDrivers();

// Waveform-audio output.
std::span<const DRIVER_ROW> AudioDrivers();

// A screen reader's view of the windows: the ATK bridge when someone listens, else none
// (the null bridge, which costs nothing).
std::span<const DRIVER_ROW> AccessDrivers();

// Time: the steady clock.
std::span<const DRIVER_ROW> ClockDrivers();
