// Putting the terminal back on every way out, and hearing of resizes.
//
// A request to end (SIGINT from Ctrl+C, SIGTERM, SIGHUP when the terminal goes away,
// SIGQUIT) and a crash (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) first put the
// terminal back as it was, then end the process as the signal would have: the handler
// is reset to the default on entry and the signal raised again. A handler may only make
// async-signal-safe calls, so the bytes that undo the session (mouse reporting off,
// cursor shown, alternate screen left) are prepared while it starts and written with
// write(2), and the saved terminal modes are put back with tcsetattr(3); then the error
// stream goes back to the terminal with what was said on it (ErrorStream.h). An exit that
// skips destructors restores through atexit as well. Each restore happens once.
//
// A stop from the terminal (Ctrl+Z, SIGTSTP) puts the terminal back the same way, then
// stops; when the process is continued it writes the bytes that take the session up
// again, sets the program's modes and wakes the driver as a resize does, so the screen
// is drawn again whole.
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

struct TERMINAL_RESTORE {
    int fd{-1};
    std::string_view leave;  // the bytes that undo the session
    std::string_view resume; // the bytes that take it up again after a stop
    termios shellModes{};    // the terminal's modes before the session
    termios programModes{};  // and during it
};

// From now on a way out writes restore.leave to restore.fd and sets the shell's modes.
void ArmTerminalRestore(const TERMINAL_RESTORE& restore);
// The session has been closed the ordinary way: nothing is left to restore.
void DisarmTerminalRestore();
// Whether a way out would still restore: false once one has.
bool IsTerminalRestoreArmed();
// Async-signal-safe; does nothing unless armed, and disarms.
void RestoreTerminal();

// Readable after a resize; TakeResize empties it and says whether one came.
int ResizeWakeFd();
bool TakeResize();
