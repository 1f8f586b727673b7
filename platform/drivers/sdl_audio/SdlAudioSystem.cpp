// SDL's audio outputs; see SdlAudioSystem.h.
#include "platform/drivers/sdl_audio/SdlAudioSystem.h"

#include <SDL.h>

#include <chrono>
#include <cstring>
#include <dlfcn.h>

namespace {
// SDL's name for its sound-server output, and the client library it loads for it.
constexpr const char* SERVER_OUTPUT = "pulseaudio";
constexpr const char* SERVER_CLIENT_LIBRARY = "libpulse.so.0";

// How long a fallback that found no device is left untried: starting ALSA costs up to a
// tenth of a second, too much for every write while there is no server.
constexpr auto FALLBACK_RETRY = std::chrono::seconds(10);

// The names SDL takes for that output ("pulse" is its older one).
constexpr const char* SERVER_OUTPUT_NAMES[] = {SERVER_OUTPUT, "pulse"};

// The first output named in an SDL_AUDIODRIVER list is the server.
bool NamesServerFirst(const char* pszChoice) {
    const std::size_t nFirst = std::strcspn(pszChoice, ",");
    for (const char* pszName : SERVER_OUTPUT_NAMES) {
        if (nFirst == std::strlen(pszName) && SDL_strncasecmp(pszChoice, pszName, nFirst) == 0) return true;
    }
    return false;
}

// SDL loads the client library when it starts its server output; it is loaded here once
// to see that it is there and stays loaded, as SDL would keep it.
bool HasServerClientLibrary() { return dlopen(SERVER_CLIENT_LIBRARY, RTLD_LAZY | RTLD_LOCAL) != nullptr; }
} // namespace

CSdlAudioSystem::CSdlAudioSystem() {
    const char* pszChoice = SDL_getenv("SDL_AUDIODRIVER");
    m_bOwnChoice = pszChoice && *pszChoice;
    if (m_bOwnChoice && !NamesServerFirst(pszChoice)) return;
    m_bServerOutput = HasServerClientLibrary();
    // SDL's hints are a list that threads share without a lock: the hint is added here,
    // on the caller's thread before the driver's own threads run, and afterwards only
    // its value changes, which no other thread reads.
    if (m_bServerOutput && !m_bOwnChoice) SDL_SetHint(SDL_HINT_AUDIODRIVER, SERVER_OUTPUT);
}

bool CSdlAudioSystem::Start(bool bAlone) {
    if (m_bStarted && bAlone && m_bServerOutput && !IsOnServer()) Stop();
    if (m_bStarted) return true;
    if (!m_bServerOutput || m_bOwnChoice) return StartSdl();
    SDL_SetHint(SDL_HINT_AUDIODRIVER, SERVER_OUTPUT);
    if (StartSdl()) return true;
    if (m_bFallbackBarren && CSteady::now() - m_lastFallback < FALLBACK_RETRY) return false;
    // SDL's own order: the server again, then ALSA and the rest. An output that lists no
    // device is no output: opening its default one only fills stderr with complaints.
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    m_lastFallback = CSteady::now();
    m_bFallbackBarren = !StartSdl() || CountDevices() == 0;
    if (m_bFallbackBarren) Stop();
    return m_bStarted;
}

bool CSdlAudioSystem::StartSdl() {
    m_bStarted = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    return m_bStarted;
}

void CSdlAudioSystem::Stop() {
    if (m_bStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    m_bStarted = false;
}

bool CSdlAudioSystem::IsOnServer() const {
    const char* pszOutput = m_bStarted ? SDL_GetCurrentAudioDriver() : nullptr;
    return pszOutput && std::strcmp(pszOutput, SERVER_OUTPUT) == 0;
}

int CSdlAudioSystem::CountDevices() const {
    if (!m_bStarted) return 0;
    const int nDevs = SDL_GetNumAudioDevices(0);
    return nDevs < 0 ? 1 : nDevs;
}

std::string CSdlAudioSystem::DeviceName(int nIndex) const {
    const char* pszName = m_bStarted ? SDL_GetAudioDeviceName(nIndex, 0) : nullptr;
    return pszName ? pszName : "";
}
