// Which of SDL's video drivers the window driver runs on.
//
// X11 comes first wherever DISPLAY names a server: there the windows get a plain
// software surface, which starts faster and takes far less memory than a GL one. Wayland
// is tried when it is the only display named, or when the X server cannot be reached;
// SDL2 has no software surface there, so its windows are drawn through a renderer.
// SDL_VIDEODRIVER, when set, is SDL's own choice and is taken as it is (its invisible
// drivers too); otherwise SDL is never let fall back to them.
//
// When nothing can be opened, one line on stderr names every display that was tried.
#pragma once

#include <string>

struct VIDEO_BACKEND {
    bool bStarted{false};
    // Windows are drawn through an SDL renderer rather than their software surface.
    bool bRenderer{false};
};

// Starts SDL's video subsystem on the first display that opens.
VIDEO_BACKEND StartVideoBackend();

// The one line said when no window can be shown: "tonquil: no display found (WHY)".
void ReportNoDisplay(const std::string& strWhy);
