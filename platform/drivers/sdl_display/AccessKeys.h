// Keys as a screen reader's key listeners take them: X keysyms, the X keycode where the
// display is X11, the modifiers held, and the text (or name) of the key.
#pragma once

#include "platform/access/AccessBridge.h"

#include <SDL.h>

struct _XDisplay;

// pXDisplay: SDL's X connection, for the keycode; nullptr elsewhere (the code is 0).
ACCESS_KEY AccessKeyOf(const SDL_KeyboardEvent& event, _XDisplay* pXDisplay);
