#include "platform/drivers/sdl_audio/SdlAudioInstall.h"
#include "platform/entry/DriverTables.h"

namespace {

// clang-format off
constexpr DRIVER_ROW AUDIO_DRIVERS[] = {
    // name       windows  can it run here?  install
    {"sdl",       false,   RunsAnywhere,     InstallSdlAudio},
};
// clang-format on

} // namespace

std::span<const DRIVER_ROW> AudioDrivers() { return AUDIO_DRIVERS; }
