// Finding a desktop program (xdg-open) the way a shell would, but only in folders named
// by absolute paths: an empty or relative PATH entry ("PATH=:/usr/bin", "bin") means the
// current directory or a folder below it, which is wherever the person happened to
// start the program, so such entries are passed over rather than searched.
#pragma once

#include <string>
#include <string_view>

// The first executable regular file named svName (a bare name: no '/') in the absolute
// entries of svPath, in order; empty when there is none. With no PATH at all (pszPath
// null) the system's default search path is used, as the C library's exec functions do.
std::string FindProgramOnPath(std::string_view svName, const char* pszPath);
