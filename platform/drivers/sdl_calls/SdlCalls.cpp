// SDL's calls as the drivers make them, bound when first made (LateBinding.h), so a
// program loads SDL, and the window system's and sound server's libraries SDL brings
// (about fifty), only when it first opens a window or a sound device: the terminal
// front end starts as fast as a plain ncurses program, and the tools as command-line
// programs do. A call the drivers begin to use is one more row here; the link fails
// until it is.
#include "platform/drivers/sdl_calls/LateBinding.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace {
// The one record behind every row below: the first SDL call made, whichever it is, opens the
// library and leaves the handle here, and the first call of another row then only looks up its own
// symbol. It cannot be const, because LateSymbol writes pHandle. Its initialiser is constant, so
// the file name is in place before the constructors of globals in other files run, and an SDL call
// made from one of them would still find it. The name is the versioned one that a runtime package
// installs; a plain libSDL2.so usually comes only with the development files.
LATE_LIBRARY g_sdl{"libSDL2-2.0.so.0"};
} // namespace

// A row's params and args stand in parentheses so that their commas do not split the macro's
// arguments, and args must repeat the parameter names in the same order: two swapped ints would
// still compile. The row (int, SDL_PollEvent, (SDL_Event* event), (event)) defines a function
// SDL_PollEvent that looks up the text "SDL_PollEvent" once, keeps the address in a static and
// calls it with event. The lookup goes through the library's own handle, so it finds SDL's
// function and not this one of the same name. A call through the header's alias SDL_BlitSurface
// needs the SDL_UpperBlit row.
#define SDL_CALL(ret, name, params, args) TONQUIL_LATE_CALL(g_sdl, ret, name, params, args)

// clang-format off
SDL_CALL(void, SDL_CloseAudioDevice, (SDL_AudioDeviceID dev), (dev))
SDL_CALL(SDL_Surface*, SDL_CreateRGBSurfaceWithFormat, (Uint32 flags, int width, int height, int depth, Uint32 format), (flags, width, height, depth, format))
SDL_CALL(SDL_Surface*, SDL_CreateRGBSurfaceWithFormatFrom, (void *pixels, int width, int height, int depth, int pitch, Uint32 format), (pixels, width, height, depth, pitch, format))
SDL_CALL(SDL_Renderer*, SDL_CreateRenderer, (SDL_Window* window, int index, Uint32 flags), (window, index, flags))
SDL_CALL(SDL_Texture*, SDL_CreateTexture, (SDL_Renderer* renderer, Uint32 format, int access, int w, int h), (renderer, format, access, w, h))
SDL_CALL(SDL_Window*, SDL_CreateWindow, (const char *title, int x, int y, int w, int h, Uint32 flags), (title, x, y, w, h, flags))
SDL_CALL(void, SDL_DestroyRenderer, (SDL_Renderer* renderer), (renderer))
SDL_CALL(void, SDL_DestroyTexture, (SDL_Texture* texture), (texture))
SDL_CALL(void, SDL_DestroyWindow, (SDL_Window* window), (window))
SDL_CALL(Uint8, SDL_EventState, (Uint32 type, int state), (type, state))
SDL_CALL(void, SDL_FreeSurface, (SDL_Surface* surface), (surface))
SDL_CALL(const char*, SDL_GetAudioDeviceName, (int index, int iscapture), (index, iscapture))
SDL_CALL(SDL_AudioStatus, SDL_GetAudioDeviceStatus, (SDL_AudioDeviceID dev), (dev))
SDL_CALL(char*, SDL_GetClipboardText, (), ())
SDL_CALL(const char*, SDL_GetCurrentAudioDriver, (), ())
SDL_CALL(const char*, SDL_GetCurrentVideoDriver, (), ())
SDL_CALL(int, SDL_GetDisplayUsableBounds, (int displayIndex, SDL_Rect* rect), (displayIndex, rect))
SDL_CALL(const char*, SDL_GetError, (), ())
SDL_CALL(int, SDL_GetNumAudioDevices, (int iscapture), (iscapture))
SDL_CALL(char*, SDL_GetPrimarySelectionText, (), ())
SDL_CALL(Uint32, SDL_GetWindowID, (SDL_Window* window), (window))
SDL_CALL(void, SDL_GetWindowPosition, (SDL_Window* window, int* x, int* y), (window, x, y))
SDL_CALL(void, SDL_GetWindowSize, (SDL_Window* window, int *w, int *h), (window, w, h))
SDL_CALL(void, SDL_GetWindowSizeInPixels, (SDL_Window* window, int *w, int *h), (window, w, h))
SDL_CALL(SDL_Surface*, SDL_GetWindowSurface, (SDL_Window* window), (window))
SDL_CALL(SDL_bool, SDL_GetWindowWMInfo, (SDL_Window* window, SDL_SysWMinfo* info), (window, info))
SDL_CALL(int, SDL_InitSubSystem, (Uint32 flags), (flags))
SDL_CALL(void, SDL_LockAudioDevice, (SDL_AudioDeviceID dev), (dev))
SDL_CALL(SDL_AudioDeviceID, SDL_OpenAudioDevice, (const char *device, int iscapture, const SDL_AudioSpec *desired, SDL_AudioSpec *obtained, int allowed_changes), (device, iscapture, desired, obtained, allowed_changes))
SDL_CALL(void, SDL_PauseAudioDevice, (SDL_AudioDeviceID dev, int pause_on), (dev, pause_on))
SDL_CALL(int, SDL_PeepEvents, (SDL_Event* events, int numevents, SDL_eventaction action, Uint32 minType, Uint32 maxType), (events, numevents, action, minType, maxType))
SDL_CALL(int, SDL_PollEvent, (SDL_Event* event), (event))
SDL_CALL(int, SDL_PushEvent, (SDL_Event* event), (event))
SDL_CALL(void, SDL_QuitSubSystem, (Uint32 flags), (flags))
SDL_CALL(void, SDL_RaiseWindow, (SDL_Window* window), (window))
SDL_CALL(Uint32, SDL_RegisterEvents, (int numevents), (numevents))
SDL_CALL(int, SDL_RenderClear, (SDL_Renderer* renderer), (renderer))
SDL_CALL(int, SDL_RenderCopy, (SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* srcrect, const SDL_Rect* dstrect), (renderer, texture, srcrect, dstrect))
SDL_CALL(void, SDL_RenderPresent, (SDL_Renderer* renderer), (renderer))
SDL_CALL(SDL_bool, SDL_ResetHint, (const char *name), (name))
SDL_CALL(int, SDL_SetClipboardText, (const char *text), (text))
SDL_CALL(SDL_bool, SDL_SetHint, (const char *name, const char *value), (name, value))
SDL_CALL(int, SDL_SetPrimarySelectionText, (const char* text), (text))
SDL_CALL(int, SDL_SetRenderDrawColor, (SDL_Renderer* renderer, Uint8 r, Uint8 g, Uint8 b, Uint8 a), (renderer, r, g, b, a))
SDL_CALL(void, SDL_SetWindowIcon, (SDL_Window* window, SDL_Surface* icon), (window, icon))
SDL_CALL(void, SDL_SetWindowMinimumSize, (SDL_Window* window, int min_w, int min_h), (window, min_w, min_h))
SDL_CALL(int, SDL_SetWindowModalFor, (SDL_Window* modal_window, SDL_Window* parent_window), (modal_window, parent_window))
SDL_CALL(void, SDL_SetWindowResizable, (SDL_Window* window, SDL_bool resizable), (window, resizable))
SDL_CALL(void, SDL_ShowWindow, (SDL_Window* window), (window))
SDL_CALL(void, SDL_TLSCleanup, (), ())
SDL_CALL(void, SDL_UnlockAudioDevice, (SDL_AudioDeviceID dev), (dev))
SDL_CALL(int, SDL_UpdateTexture, (SDL_Texture* texture, const SDL_Rect* rect, const void *pixels, int pitch), (texture, rect, pixels, pitch))
SDL_CALL(int, SDL_UpdateWindowSurface, (SDL_Window* window), (window))
SDL_CALL(int, SDL_UpperBlit, (SDL_Surface* src, const SDL_Rect* srcrect, SDL_Surface* dst, SDL_Rect* dstrect), (src, srcrect, dst, dstrect))
SDL_CALL(int, SDL_WaitEvent, (SDL_Event* event), (event))
SDL_CALL(int, SDL_WaitEventTimeout, (SDL_Event* event, int timeout), (event, timeout))
SDL_CALL(void, SDL_free, (void *mem), (mem))
SDL_CALL(char*, SDL_getenv, (const char *name), (name))
SDL_CALL(int, SDL_strncasecmp, (const char *str1, const char *str2, size_t len), (str1, str2, len))
// clang-format on
