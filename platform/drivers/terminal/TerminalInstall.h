// The terminal's row in the program's table of display drivers (platform/entry).
#pragma once

// Whether standard input and output are both a terminal.
bool TerminalRunsHere();

// Opens the terminal on standard input and output and installs its display driver and
// its way of starting helper programs; false, with one line on stderr, when there is no
// terminal or ncurses cannot drive it.
bool InstallTerminalDisplay();
