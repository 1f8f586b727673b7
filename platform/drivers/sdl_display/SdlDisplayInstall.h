// The SDL window's row in the program's table of display drivers (platform/entry).
#pragma once

// Whether a display is named (DISPLAY, WAYLAND_DISPLAY or SDL_VIDEODRIVER set and not
// empty) and opens. One that is named but does not open is said on stderr, in the
// driver's one line: the person named it, and is told why no window comes.
bool SdlDisplayRunsHere();

// Installs the SDL window driver, which starts its video with the first window if the
// probe has not, and the spawning process starter that goes with a desktop.
bool InstallSdlDisplay();
