// The server's buffer and the lead-in; see ServerBuffer.h.
#include "platform/drivers/sdl_audio/ServerBuffer.h"

#include <algorithm>
#include <cstdint>

namespace {
constexpr unsigned MAX_DEVICE_BUFFER_FRAMES = 32768; // SDL's frame count is 16 bits
constexpr unsigned MS_PER_SECOND = 1000;
} // namespace

unsigned DeviceBufferFrames(unsigned nSamplesPerSec) {
    const std::uint64_t nFrames = std::uint64_t{nSamplesPerSec} * DEVICE_BUFFER_MS / MS_PER_SECOND;
    return static_cast<unsigned>(std::clamp<std::uint64_t>(nFrames, 1, MAX_DEVICE_BUFFER_FRAMES));
}

unsigned LeadInFrames(unsigned nSamplesPerSec) {
    return std::max(1u, DeviceBufferFrames(nSamplesPerSec) / 2);
}
