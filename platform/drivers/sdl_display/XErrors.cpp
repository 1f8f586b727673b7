// The error handlers run inside Xlib, possibly on any thread that made the failing call,
// so they only read what was settled at install time, count with an atomic, and write
// with write(2); the lost-connection handler leaves through _exit, which calls nothing
// that could reach X.
#include "platform/drivers/sdl_display/XErrors.h"

#include <X11/Xlib.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

// Errors that name a window or drawable which does not exist (any more).
constexpr unsigned char VANISHED_WINDOW_ERRORS[] = {BadWindow, BadDrawable};

XErrorHandler g_pfnPreviousErrorHandler = nullptr;
std::atomic<std::uint64_t> g_nDropped{0};
bool g_bInstalled = false;
// The one line the lost connection prints, made while the connection was still good.
// It is signed by the program that says it: the keypad and the help viewer it started
// share the display, and each says its own line when the display goes.
char g_szLostLine[256] = "lost the connection to the X display\n";

bool IsVanishedWindowError(unsigned char nErrorCode) {
    for (unsigned char nCode : VANISHED_WINDOW_ERRORS)
        if (nCode == nErrorCode) return true;
    return false;
}

int OnXError(Display* pDisplay, XErrorEvent* pError) {
    if (IsVanishedWindowError(pError->error_code)) {
        g_nDropped.fetch_add(1, std::memory_order_relaxed);
        return 0;
    }
    return g_pfnPreviousErrorHandler ? g_pfnPreviousErrorHandler(pDisplay, pError) : 0;
}

[[noreturn]] int OnXIOError(Display*) {
    const std::size_t nLength = std::strlen(g_szLostLine);
    if (write(STDERR_FILENO, g_szLostLine, nLength) < 0) {
        // Nothing more can be said: the status tells the rest.
    }
    _exit(1);
}

} // namespace

void InstallXErrorHandlers(const char* pszDisplay) {
    if (g_bInstalled) return;
    g_bInstalled = true;
    std::snprintf(g_szLostLine, sizeof g_szLostLine, "%s: lost the connection to the X display%s%s\n",
                  program_invocation_short_name, pszDisplay && *pszDisplay ? " " : "",
                  pszDisplay ? pszDisplay : "");
    g_pfnPreviousErrorHandler = XSetErrorHandler(OnXError);
    XSetIOErrorHandler(OnXIOError);
}

std::uint64_t DroppedXErrorCount() { return g_nDropped.load(std::memory_order_relaxed); }
