// Whether the program runs in the terminal it was started from rather than in a window.
//
// It does when asked (--terminal, CommandLine.h), and when standard input and output are both a
// terminal and there is no display: none named (DISPLAY, WAYLAND_DISPLAY and
// SDL_VIDEODRIVER unset or empty), or none of those named opens. With no display and no
// terminal the window driver's one line saying so stands.
#pragma once

class CSdlDisplay;

// desktop is asked to start its video only when a display is named and there is a
// terminal to fall back on; when no display opens it has said so on stderr.
bool ChooseTerminal(bool bAsked, CSdlDisplay& desktop);

// Opens the terminal on standard input and output and installs the terminal's display
// and process-start drivers; false, with one line on stderr, when it cannot be driven.
bool InstallTerminalDrivers();
