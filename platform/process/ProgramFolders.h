// Where the running program and its helper programs are: the build tree and an
// installation have the same layout (bin/, libexec/tonquil/, share/tonquil/).
#pragma once

#include <string>

// The folder of the running executable; empty if it cannot be found.
std::string ExecutableDir();
// The running program's folder of helper programs: ExecutableDir() + "/../libexec/tonquil".
std::string HelperDir();
