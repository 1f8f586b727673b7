// The program's icon as SDL wants it for a window: the largest image of the program's
// icon group (the lowest-numbered one its resources register), in 32-bit colour with its
// mask as alpha.
#pragma once

struct SDL_Surface;

// A new surface the caller frees, or nullptr when the program registers no icon.
SDL_Surface* CreateProgramIcon();
