// Screenshots: a painter's surface written as an 8-bit RGB PNG.
#pragma once

#include <string>

struct SDL_Surface;

// Writes pSurface (in the painter's layout) to path, through a temporary file beside it
// that is renamed into place, so a reader never sees half an image. False on any failure.
bool WritePng(const SDL_Surface* pSurface, const std::string& path);
