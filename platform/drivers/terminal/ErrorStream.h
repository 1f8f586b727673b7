// The program's error stream while the terminal is in curses mode.
//
// Anything written to the terminal behind ncurses' back (a library's warning, the sound
// driver's note that the server does not answer) lands where the cursor happens to be,
// wraps and scrolls the real screen, and every later update then lands rows off. So
// while the session has the screen, when the error stream is that same terminal, it is
// pointed at a pipe of ours: the session reads the pipe in its wait and the display shows
// each line in its status line. When the terminal is given back (closing, an ending
// signal, a stop) the stream is pointed back at the terminal first, and what was said
// since the last time is written there, so the person can read it afterwards. The first
// KEPT_ERROR_BYTES of it are kept; a note says when more came. Writers never block: the
// pipe's writing end does not wait, so a flood of messages is lost rather than stalling
// the thread that writes it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

constexpr std::size_t KEPT_ERROR_BYTES = 4096;

// Points fdErrors at the pipe if it is the same terminal as fdTerminal; true if it did.
bool CaptureErrorStream(int fdErrors, int fdTerminal);
// The pipe's reading end while captured, else -1.
int ErrorStreamFd();
// Reads what has arrived; then the complete lines read so far, oldest first, as UTF-8
// with control characters left out (only the last few are held).
void DrainErrorStream();
std::vector<std::string> TakeErrorLines();
// The session has ended the ordinary way: the stream goes back and everything is let go.
void ReleaseErrorStream();

// Async-signal-safe: the stream goes back to the terminal with what was said since the
// last give-back; Retake points it at the pipe again after a continue.
void GiveBackErrorStream();
void RetakeErrorStream();
