// The keyboard as the SDL driver reports it.
//
// Two kinds of event: a key by its virtual code, for the keys the window system acts on
// as keys (Tab, Enter, Escape, F1, Backspace, Delete, Insert, and the letters, which
// shortcuts use with Ctrl), and text, for whatever the person typed as the keyboard
// layout made it. So "#" comes as the text "#" on every layout, and a shortcut's letter
// is found on Latin and non-Latin layouts alike.
#pragma once

#include "platform/window/DisplayDriver.h"

#include <SDL.h>

#include <optional>

std::optional<INPUT_EVENT> KeyDownEvent(const SDL_KeyboardEvent& event);
std::optional<INPUT_EVENT> TextEvent(const SDL_TextInputEvent& event);
