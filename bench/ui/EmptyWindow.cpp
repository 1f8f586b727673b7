// The baseline of the start-up and idle benchmarks: an SDL program that opens one empty
// window the way the SDL window driver does (software surface, no GL), reports its first
// SDL_UpdateWindowSurface through the same probe, and then waits for events until it is
// ended. Whatever the dialog costs beyond this is ours.
#include <SDL.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <unistd.h>

namespace {

constexpr int WINDOW_WIDTH = 240;
constexpr int WINDOW_HEIGHT = 320;
constexpr unsigned long long NANOSECONDS_PER_SECOND = 1000000000ULL;

void ReportFirstFrame() {
    const char* pFd = std::getenv("TONQUIL_FIRST_FRAME_FD");
    if (!pFd) return;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    char line[32];
    int nLength =
        std::snprintf(line, sizeof line, "%llu\n", now.tv_sec * NANOSECONDS_PER_SECOND + now.tv_nsec);
    if (write(std::atoi(pFd), line, static_cast<std::size_t>(nLength)) < 0)
        std::perror("ui_empty_window: first-frame probe");
}

} // namespace

int main(int, char**) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "ui_empty_window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* pWindow = SDL_CreateWindow("Empty", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                           WINDOW_WIDTH, WINDOW_HEIGHT, 0);
    if (!pWindow || !SDL_GetWindowSurface(pWindow) || SDL_UpdateWindowSurface(pWindow) != 0) {
        std::fprintf(stderr, "ui_empty_window: %s\n", SDL_GetError());
        return 1;
    }
    ReportFirstFrame();
    SDL_Event event;
    while (SDL_WaitEvent(&event))
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE) break;
    SDL_DestroyWindow(pWindow);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return 0;
}
