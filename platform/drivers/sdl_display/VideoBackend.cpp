// The display chosen by table: each row names SDL's driver and the variable that names
// its display; the rows are tried in order, each only when its variable is set.
#include "platform/drivers/sdl_display/VideoBackend.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

namespace {

// SDL's video drivers that draw only through a renderer (no software framebuffer).
constexpr const char* RENDERER_DRIVERS[] = {"wayland"};

template <std::size_t N> bool IsOneOf(const char* pName, const char* const (&names)[N]) {
    for (const char* pListed : names)
        if (pName && std::strcmp(pName, pListed) == 0) return true;
    return false;
}

const char* NonEmptyVariable(const char* pName) {
    const char* pValue = std::getenv(pName);
    return pValue && *pValue ? pValue : nullptr;
}

// SDL says only "x11 not available" when its driver cannot reach the server.
std::string ConnectionError() {
    const std::string strError = SDL_GetError();
    return strError.ends_with(" not available") ? "cannot connect" : strError;
}

// Why a Wayland compositor cannot be there, or "" when its socket is. Checked before SDL
// tries, because the Wayland library says on stderr what it misses.
std::string WaylandSocketProblem(const char* pDisplay) {
    std::string strPath = pDisplay;
    if (strPath.front() != '/') {
        const char* pRuntime = NonEmptyVariable("XDG_RUNTIME_DIR");
        if (!pRuntime) return "XDG_RUNTIME_DIR is not set";
        strPath = std::string(pRuntime) + "/" + strPath;
    }
    struct stat status {};
    if (stat(strPath.c_str(), &status) != 0 || !S_ISSOCK(status.st_mode)) return "no socket at " + strPath;
    return "";
}

struct BACKEND_CHOICE {
    const char* pDriver;   // SDL's name for it
    const char* pVariable; // what names its display
    const char* pLabel;    // for the person reading the error
    // Why the display cannot be there, "" when it may be; nullptr: SDL finds out.
    std::string (*pProblem)(const char* pDisplay);
};
constexpr BACKEND_CHOICE BACKENDS[] = {
    {"x11", "DISPLAY", "X11", nullptr},
    {"wayland", "WAYLAND_DISPLAY", "Wayland", WaylandSocketProblem},
};

// The driver SDL started, set up for our windows.
VIDEO_BACKEND Started() {
    VIDEO_BACKEND backend;
    backend.bStarted = true;
    backend.bRenderer = IsOneOf(SDL_GetCurrentVideoDriver(), RENDERER_DRIVERS);
    // A GL-backed window surface costs start-up time and memory for nothing where a
    // software one exists. (SDL reads this when the first window surface is made.)
    if (!backend.bRenderer) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return backend;
}

// SDL_VIDEODRIVER is SDL's own choice, taken as it is, invisible drivers included.
VIDEO_BACKEND StartNamedDriver() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return Started();
    ReportNoDisplay(std::string("SDL_VIDEODRIVER=") + std::getenv("SDL_VIDEODRIVER") + ": " + SDL_GetError());
    return VIDEO_BACKEND{};
}

} // namespace

void ReportNoDisplay(const std::string& strWhy) {
    std::fprintf(stderr, "tonquil: no display found (%s)\n", strWhy.c_str());
}

VIDEO_BACKEND StartVideoBackend() {
    if (NonEmptyVariable("SDL_VIDEODRIVER")) return StartNamedDriver();
    std::string strTried;
    for (const BACKEND_CHOICE& choice : BACKENDS) {
        const char* pDisplay = NonEmptyVariable(choice.pVariable);
        if (!pDisplay) continue;
        // Only this driver: SDL would otherwise go on by itself to the next one, and at
        // the end to its invisible offscreen driver.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, choice.pDriver);
        std::string strWhy = choice.pProblem ? choice.pProblem(pDisplay) : "";
        if (strWhy.empty()) {
            if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return Started();
            strWhy = ConnectionError();
        }
        if (!strTried.empty()) strTried += "; ";
        strTried += std::string(choice.pLabel) + " on " + choice.pVariable + "=" + pDisplay + ": " + strWhy;
    }
    ReportNoDisplay(strTried.empty() ? "neither DISPLAY nor WAYLAND_DISPLAY is set" : strTried);
    return VIDEO_BACKEND{};
}
