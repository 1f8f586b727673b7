// The drivers the keypad runs on, chosen from the programs' tables (DriverTables.h): the
// seams choose none.
#pragma once

// Installs the clock, waveform-audio, display and process-start drivers for the life of
// the process: the terminal's display when bTerminalAsked, else the first display
// driver that runs here. The SDL drivers start SDL with the first window or device, or
// sooner, when a display is named and a terminal waits as the fallback. False, said on
// stderr, when the terminal asked for is not there or cannot be driven.
bool InstallProductionDrivers(bool bTerminalAsked);
