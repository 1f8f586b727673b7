// The probe starts SDL's audio subsystem for itself and stops it again; the driver's own
// use of it is counted separately by SDL.
#include "platform/drivers/sdl_audio/SoundOutputProbe.h"

#include <SDL.h>

#include <cstddef>
#include <cstring>

namespace {
constexpr const char* SERVER_BACKENDS[] = {"pulseaudio", "pipewire"};
constexpr const char* SILENT_BACKENDS[] = {"dummy", "disk"};

template <std::size_t N> bool IsOneOf(const char* pszName, const char* const (&names)[N]) {
    for (const char* pszOne : names)
        if (std::strcmp(pszName, pszOne) == 0) return true;
    return false;
}
} // namespace

bool SoundOutputAnswers() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    const char* pszBackend = SDL_GetCurrentAudioDriver();
    bool bAnswers = false;
    if (pszBackend && IsOneOf(pszBackend, SERVER_BACKENDS))
        bAnswers = true;
    else if (pszBackend && !IsOneOf(pszBackend, SILENT_BACKENDS))
        bAnswers = SDL_GetNumAudioDevices(0) > 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return bAnswers;
}
