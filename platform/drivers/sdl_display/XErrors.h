// What the program does when the X server reports an error or goes away.
//
// Xlib's own handlers end the process from inside whatever call met the error: a
// protocol error prints a report and calls exit(1), a lost connection calls exit(1)
// too, and the exit handlers then run with every window still alive and reach into X
// again. Two kinds of error are ordinary for a dialog program, and these handlers take
// their place:
//
// - An error about a window that no longer exists. SDL sends to windows of ours that
//   were just destroyed (its wake-up message, the surface update) and answers clipboard
//   requests for windows of other programs that may be gone by the time the answer
//   arrives. The window is gone, so the request had nothing left to do: such an error is
//   dropped without a word. Every other error goes to the handler that was installed
//   before (SDL's, then Xlib's), as it would have without us.
// - The server going away (killed, or the session ending). The program says so in one
//   line on stderr and ends at once with status 1, running no exit handler: nothing may
//   call X again, and static destructors would.
#pragma once

#include <cstdint>

// Installs both handlers for every connection of the process (Xlib's handlers are the
// process's, not a connection's); later calls do nothing. Call it once SDL's X11 video
// is up, so SDL's own handler is the one errors are passed on to. pszDisplay names the
// display in the lost-connection line.
void InstallXErrorHandlers(const char* pszDisplay);

// How many errors about vanished windows have been dropped so far.
std::uint64_t DroppedXErrorCount();
