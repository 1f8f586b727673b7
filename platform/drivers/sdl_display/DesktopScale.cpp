// X11's resource database is read from a short connection of our own: SDL keeps its
// display to itself until a window exists, and the scale is needed before the first
// window, whose size follows from the fonts. (It costs about half a millisecond.)
// Wayland's output scale is what SDL gives a hidden window that allows high density.
#include "platform/drivers/sdl_display/DesktopScale.h"

#include <SDL.h>
#include <X11/Xlib.h>

#include <cstdlib>
#include <cstring>

namespace {

constexpr std::string_view XFT_DPI = "Xft.dpi";
constexpr int MAX_GDK_SCALE = 8;
constexpr int MAX_DPI_DIGITS = 4; // 9999 dpi and no more
constexpr int MAX_FRACTION_DIGITS = 3;

std::string_view Trim(std::string_view text) {
    const std::size_t nFirst = text.find_first_not_of(" \t");
    if (nFirst == std::string_view::npos) return {};
    return text.substr(nFirst, text.find_last_not_of(" \t") - nFirst + 1);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// "192", "120.5": digits, then a fraction of up to three digits; rounded, halves up.
std::optional<int> ParseDpiValue(std::string_view value) {
    const std::size_t nPoint = value.find('.');
    const std::string_view whole = value.substr(0, nPoint);
    const std::string_view fraction = nPoint == std::string_view::npos ? "" : value.substr(nPoint + 1);
    if (whole.empty() || whole.size() > MAX_DPI_DIGITS || fraction.size() > MAX_FRACTION_DIGITS ||
        (nPoint != std::string_view::npos && fraction.empty()))
        return std::nullopt;
    int nDpi = 0;
    for (char c : whole) {
        if (!IsDigit(c)) return std::nullopt;
        nDpi = nDpi * 10 + (c - '0');
    }
    for (char c : fraction)
        if (!IsDigit(c)) return std::nullopt;
    if (!fraction.empty() && fraction[0] >= '5') ++nDpi;
    if (nDpi <= 0) return std::nullopt;
    return nDpi;
}

// The pixels per logical unit SDL gives a window on the Wayland output.
int WaylandOutputScale() {
    SDL_Window* pProbe = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!pProbe) return 1;
    int nPixels = 1, nUnits = 1;
    SDL_GetWindowSizeInPixels(pProbe, &nPixels, nullptr);
    SDL_GetWindowSize(pProbe, &nUnits, nullptr);
    SDL_DestroyWindow(pProbe);
    return nUnits > 0 && nPixels >= nUnits ? nPixels / nUnits : 1;
}

} // namespace

std::optional<int> ParseXftDpi(std::string_view resources) {
    std::optional<int> dpi;
    while (!resources.empty()) {
        const std::size_t nEnd = resources.find('\n');
        const std::string_view line = resources.substr(0, nEnd);
        resources = nEnd == std::string_view::npos ? std::string_view{} : resources.substr(nEnd + 1);
        const std::size_t nColon = line.find(':');
        if (nColon == std::string_view::npos || Trim(line.substr(0, nColon)) != XFT_DPI) continue;
        // The database holds each name once; should it not, the last one stands, as in xrdb.
        dpi = ParseDpiValue(Trim(line.substr(nColon + 1)));
    }
    return dpi;
}

std::optional<int> ParseGdkScale(const char* pValue) {
    if (!pValue || !IsDigit(pValue[0]) || pValue[1] != '\0') return std::nullopt;
    const int nScale = pValue[0] - '0';
    if (nScale < 1 || nScale > MAX_GDK_SCALE) return std::nullopt;
    return nScale;
}

DISPLAY_SCALE X11DesktopScale(const char* pResources, const char* pGdkScale) {
    const int nDpi = (pResources ? ParseXftDpi(pResources) : std::nullopt).value_or(DISPLAY_SCALE::BASE_DPI);
    return DISPLAY_SCALE::ForDpi(nDpi * ParseGdkScale(pGdkScale).value_or(1));
}

DISPLAY_SCALE ReadDesktopScale() {
    const char* pDriver = SDL_GetCurrentVideoDriver();
    if (pDriver && std::strcmp(pDriver, "wayland") == 0)
        return DISPLAY_SCALE::ForDpi(DISPLAY_SCALE::BASE_DPI * WaylandOutputScale());
    if (!pDriver || std::strcmp(pDriver, "x11") != 0) return DISPLAY_SCALE{};
    Display* pDisplay = XOpenDisplay(nullptr);
    if (!pDisplay) return X11DesktopScale(nullptr, std::getenv("GDK_SCALE"));
    const DISPLAY_SCALE scale = X11DesktopScale(XResourceManagerString(pDisplay), std::getenv("GDK_SCALE"));
    XCloseDisplay(pDisplay);
    return scale;
}
