// The program's icon as SDL wants it for a window: the largest image of the program's
// icon group (the lowest-numbered one its resources register), in 32-bit colour with its
// mask as alpha.
#pragma once

#include <vector>

struct SDL_Surface;

// A new surface the caller frees, or nullptr when the program registers no icon.
SDL_Surface* CreateProgramIcon();

// The program's icon at every size of PROGRAM_ICON_SIZES as X11's _NET_WM_ICON holds
// them: for each, its width, its height, then its pixels row by row as ARGB values, one
// item (Xlib's long) each. Empty when the program registers no icon.
std::vector<unsigned long> ProgramIconSizesForX11();
