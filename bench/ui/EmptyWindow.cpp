// The baseline of the start-up and idle benchmarks: an SDL program that opens one empty
// window the way the SDL window driver does (software surface, no GL), puts its pixels
// on screen once, and then waits for events until it is ended. The harness watches it
// from outside exactly as it watches the program, so whatever the dialog costs beyond
// this is ours.
#include <SDL.h>

#include <cstdio>

namespace {
constexpr int WINDOW_WIDTH = 240;
constexpr int WINDOW_HEIGHT = 320;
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
    SDL_Event event;
    while (SDL_WaitEvent(&event))
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE) break;
    SDL_DestroyWindow(pWindow);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return 0;
}
