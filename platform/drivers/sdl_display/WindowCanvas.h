// How a window's retained pixels reach the screen.
//
// On a display with a software framebuffer (X11) they are copied to the window's own
// surface. Where SDL has none (Wayland), they are uploaded to a texture of the window's
// renderer and drawn from it, texel for pixel, so both show the same pixels. A window on
// a scaled Wayland output is sized in the output's logical units, and its texture and
// renderer are in device pixels, so the pixels are drawn crisp rather than stretched.
#pragma once

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

class CWindowCanvas {
public:
    // Prepares pWindow (not owned) to show pictures of nWidth x nHeight pixels; false, with
    // SDL's error set, when it cannot.
    bool Attach(SDL_Window* pWindow, bool bRenderer, int nWidth, int nHeight);
    // Puts pPixels (the same size) on screen; false when SDL could not.
    bool Present(SDL_Surface* pPixels);
    // Frees what Attach made; the window stays the caller's.
    void Release();

private:
    SDL_Window* m_pWindow{nullptr};
    SDL_Renderer* m_pRenderer{nullptr};
    SDL_Texture* m_pTexture{nullptr};
};
