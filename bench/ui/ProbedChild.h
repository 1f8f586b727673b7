// A windowed program started for measuring: TONQUIL_FIRST_FRAME_FD names a pipe on which
// its display driver reports the CLOCK_MONOTONIC time of its first presented frame.
// StartProbed waits for that report and leaves the program running; StopProbed ends it.
#pragma once

#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

struct CProbedChild {
    pid_t nPid{-1};
    double dStartUpMs{0}; // from just before the spawn to the first presented frame
};

// argv[0] is the program's path. nullopt, with a line on stderr, when it cannot be started
// or presents no frame in time.
std::optional<CProbedChild> StartProbed(const std::vector<std::string>& argv);
// Ends the program; the processor time it used in all, in milliseconds.
double StopProbed(pid_t nPid);
