#include "platform/drivers/sdl_display/WindowCanvas.h"

#include "platform/window/Painter.h"

#include <SDL.h>

bool CWindowCanvas::Attach(SDL_Window* pWindow, bool bRenderer, int nWidth, int nHeight) {
    m_pWindow = pWindow;
    if (!bRenderer) return true;
    // The texture is drawn at its own size, so no filtering ever blends two pixels.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    // With vertical sync SDL paces each frame by the compositor's frame callbacks itself;
    // without it, Mesa's Wayland swap was seen to wait for ever for a buffer the
    // compositor never released, leaving the window or its decorations undrawn.
    m_pRenderer = SDL_CreateRenderer(pWindow, -1, SDL_RENDERER_PRESENTVSYNC);
    if (m_pRenderer)
        m_pTexture = SDL_CreateTexture(m_pRenderer, SDL_PIXELFORMAT_RGB888, // the painter's 0x00RRGGBB
                                       SDL_TEXTUREACCESS_STREAMING, nWidth, nHeight);
    return m_pTexture != nullptr;
}

bool CWindowCanvas::Present(SDL_Surface* pPixels) {
    if (!m_pRenderer) {
        SDL_Surface* pWindowSurface = SDL_GetWindowSurface(m_pWindow);
        return pWindowSurface && SDL_BlitSurface(pPixels, nullptr, pWindowSurface, nullptr) == 0 &&
               SDL_UpdateWindowSurface(m_pWindow) == 0;
    }
    if (SDL_UpdateTexture(m_pTexture, nullptr, pPixels->pixels, pPixels->pitch) != 0) return false;
    // The output may be a little larger than the picture (a logical size rounded up):
    // the rest is the dialog's face colour.
    const COLOR face = Colors::Dialog;
    SDL_SetRenderDrawColor(m_pRenderer, face.r, face.g, face.b, SDL_ALPHA_OPAQUE);
    SDL_RenderClear(m_pRenderer);
    const SDL_Rect rcPicture{0, 0, pPixels->w, pPixels->h};
    if (SDL_RenderCopy(m_pRenderer, m_pTexture, nullptr, &rcPicture) != 0) return false;
    SDL_RenderPresent(m_pRenderer);
    return true;
}

void CWindowCanvas::Release() {
    if (m_pTexture) SDL_DestroyTexture(m_pTexture);
    if (m_pRenderer) SDL_DestroyRenderer(m_pRenderer);
    m_pTexture = nullptr;
    m_pRenderer = nullptr;
    m_pWindow = nullptr;
}
