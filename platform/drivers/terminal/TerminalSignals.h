// Putting the terminal back on every way out, and hearing of resizes.
//
// A request to end (SIGINT from Ctrl+C, SIGTERM, SIGHUP when the terminal goes away,
// SIGQUIT) and a crash (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) first put the
// terminal back as it was, then end the process as the signal would have: the handler
// is reset to the default on entry and the signal raised again. A handler may only make
// async-signal-safe calls, so the bytes that undo the session (mouse reporting off,
// cursor shown, alternate screen left) are prepared while it starts and written with
// write(2), and the saved terminal modes are put back with tcsetattr(3). An exit that
// skips destructors restores through atexit as well. Each restore happens once.
//
// A resize (SIGWINCH) writes a byte to a pipe the driver's wait watches, so a resize
// that comes between a look at the terminal and the wait still ends the wait.
#pragma once

#include <string_view>
#include <termios.h>

// Before the session starts, so that ncurses, which only sets handlers for signals left
// at their default, leaves these to us. Remove puts the previous handlers back.
bool InstallTerminalSignals();
void RemoveTerminalSignals();

// From now on a way out writes bytes to fd and sets modes on it.
void ArmTerminalRestore(int fd, std::string_view bytes, const termios& modes);
// The session has been closed the ordinary way: nothing is left to restore.
void DisarmTerminalRestore();
// Async-signal-safe; does nothing unless armed, and disarms.
void RestoreTerminal();

// Readable after a resize; TakeResize empties it and says whether one came.
int ResizeWakeFd();
bool TakeResize();
