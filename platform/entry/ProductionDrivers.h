// The drivers the shipped program runs on, chosen in one place: the seams choose none.
#pragma once

// Installs the display, waveform-audio, process-start and clock drivers for the life of
// the process. Each is made on the spot and costs nothing until first used: the SDL
// drivers start SDL with the first window or device (sooner when a terminal waits as
// the fallback: TerminalChoice.h). False, said on stderr, when the terminal asked for
// cannot be driven.
bool InstallProductionDrivers(bool bTerminalAsked);
