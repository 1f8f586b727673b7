// A windowed program started for measuring, watched from outside as an X client of the
// same server: the program carries no probe of ours, so what is timed is what ships.
//
// Before the start, the watcher asks the server to report every top-level window made
// (SubstructureNotify on the root) and gives each new window a damage record (the
// DAMAGE extension), so the first pixels the program puts into a window reach the
// watcher as an event. Start-up is the time from just before the spawn to that event.
// StartWatched leaves the program running; StopWatched ends it.
#pragma once

#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

struct WATCHED_START {
    pid_t nPid{-1};
    double dMappedMs{0};  // spawn to the first top-level window mapped
    double dStartUpMs{0}; // spawn to the first pixels put into one of its windows
};

// argv[0] is the program's path; DISPLAY names the server. The program has the watcher's
// environment with each of variables ("NAME=value") set on top. nullopt, with a line on
// stderr, when there is no server, the program cannot be started or paints nothing in time.
std::optional<WATCHED_START> StartWatched(const std::vector<std::string>& argv,
                                          const std::vector<std::string>& variables = {});
// Ends the program; the processor time it used in all, in milliseconds.
double StopWatched(pid_t nPid);
