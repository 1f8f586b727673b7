// The density the desktop asks for, read the way GTK and Qt read it.
//
// On X11: the resource database's Xft.dpi (what `xrdb -query` shows; 96 when unset) times
// GDK_SCALE (a whole number, 1 when unset). On Wayland: the output scale the compositor
// gives the window's surface; Xft.dpi and GDK_SCALE belong to X and are not read there.
// Every value is parsed strictly and bounded: anything else is as if it were unset.
#pragma once

#include "platform/drivers/surface/DisplayScale.h"

#include <optional>
#include <string_view>

// Xft.dpi's value in the text of a resource database ("Xft.dpi:\t192\n..."), rounded.
std::optional<int> ParseXftDpi(std::string_view resources);
// GDK_SCALE's value: 1 to 8, digits only.
std::optional<int> ParseGdkScale(const char* pValue);
// The scale of an X desktop whose resource database is resources (null: none).
DISPLAY_SCALE X11DesktopScale(const char* pResources, const char* pGdkScale);

// The scale of the display SDL has open (its video subsystem started on x11 or wayland).
DISPLAY_SCALE ReadDesktopScale();
