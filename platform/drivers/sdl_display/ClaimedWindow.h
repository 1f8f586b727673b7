// A window that is the only one of its kind on an X display, whichever process shows it
// (the help viewer's page: a second request for help brings the first window forward).
//
// The window owns a selection named after its kind and the screen, as window managers
// own WM_Sn; the X server gives the selection up when the window is destroyed, so a
// viewer that ends, however it ends, leaves no claim behind.
#pragma once

#include "platform/drivers/sdl_display/X11Connection.h"

#include <string_view>

void ClaimWindow(const X11_WINDOW& window, std::string_view strName);

// On the X display DISPLAY names (a connection of its own, as no window of this process
// need exist yet): brings the window that claimed strName to the front with the
// keyboard, through the window manager where there is one. False when none claimed it.
bool ActivateClaimedWindow(std::string_view strName);
