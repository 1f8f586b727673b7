// Whether the program should show itself to screen readers, from the environment and,
// when that does not say, from the desktop.
//
// NO_AT_BRIDGE=1 turns it off whatever else is set (the switch every ATK program
// heeds); TONQUIL_ACCESSIBILITY=1 or 0 turns it on or off; GTK_A11Y=none turns it off
// and GTK_A11Y=atspi on, as for GTK programs. Otherwise the desktop is asked: its
// accessibility bus says whether assistive technology is enabled (org.a11y.Status
// IsEnabled on the session bus). No answer, or no session bus, is off.
#pragma once

#include <functional>

enum class ACCESS_WISH { Off, On, AskDesktop };

// getenv's contract: the variable's value, nullptr when unset.
ACCESS_WISH AccessWishFromEnvironment(const std::function<const char*(const char*)>& getEnvironment);
// The desktop's answer, asked on the session bus without starting any service: true when
// assistive technology is enabled.
bool DesktopWantsAccessibility();
