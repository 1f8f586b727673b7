// The server's buffer and the lead-in; see ServerBuffer.h.
#include "platform/drivers/sdl_audio/ServerBuffer.h"

#include <algorithm>
#include <cstdint>

namespace {
constexpr unsigned MAX_DEVICE_BUFFER_FRAMES = 32768; // SDL's frame count is 16 bits
constexpr unsigned MS_PER_SECOND = 1000;
// The longest server buffer at the highest rate SDL is asked for; an absurd rate cannot
// make the lead-in overflow.
constexpr std::uint64_t MAX_LEAD_IN_FRAMES = std::uint64_t{MAX_SERVER_LATENCY_MS} * 192000 / MS_PER_SECOND;
} // namespace

unsigned DeviceBufferFrames(unsigned nSamplesPerSec) {
    const std::uint64_t nFrames = std::uint64_t{nSamplesPerSec} * DEVICE_BUFFER_MS / MS_PER_SECOND;
    return static_cast<unsigned>(std::clamp<std::uint64_t>(nFrames, 1, MAX_DEVICE_BUFFER_FRAMES));
}

std::optional<unsigned> ParseServerLatencyMs(const char* pszValue) {
    // Digits only, and no leading zero (which another reader may take for octal).
    if (!pszValue || *pszValue < '1' || *pszValue > '9') return std::nullopt;
    unsigned nMs = 0;
    for (const char* p = pszValue; *p; ++p) {
        if (*p < '0' || *p > '9') return std::nullopt;
        nMs = nMs * 10 + static_cast<unsigned>(*p - '0');
        // Checked at every digit, so a long run of digits never overflows.
        if (nMs > MAX_SERVER_LATENCY_MS) return std::nullopt;
    }
    return nMs;
}

unsigned LeadInFrames(const char* pszServerLatency, unsigned nSamplesPerSec) {
    const unsigned nBuffer = DeviceBufferFrames(nSamplesPerSec);
    const unsigned nHalf = std::max(1u, nBuffer / 2);
    const std::optional<unsigned> nLatencyMs = ParseServerLatencyMs(pszServerLatency);
    const std::uint64_t nServer =
        nLatencyMs ? std::uint64_t{*nLatencyMs} * nSamplesPerSec / MS_PER_SECOND : std::uint64_t{nBuffer};
    return static_cast<unsigned>(std::clamp<std::uint64_t>(nServer, nBuffer, MAX_LEAD_IN_FRAMES) - nHalf);
}
