// What the process has run out of, when a sound server cannot be reached: a client of
// the server needs file descriptors (its sockets, wake-up pipes) and maps memory pools
// for the samples, so a process at its descriptor limit (ulimit -n) or address-space
// limit (ulimit -v) fails to connect to a server that is there and answers. The notice
// then names the shortage rather than the server.
#pragma once

// "out of file descriptors", "out of memory", or nullptr when neither is short now.
const char* ResourceShortage();
