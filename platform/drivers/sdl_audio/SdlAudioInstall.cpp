#include "platform/drivers/sdl_audio/SdlAudioInstall.h"

#include "platform/audio/WaveOut.h"
#include "platform/drivers/sdl_audio/SdlWaveOut.h"

bool InstallSdlAudio() {
    // Made here, during main, and destroyed after it returns.
    static CSdlWaveOut s_audio;
    SetWaveOutDriver(&s_audio);
    return true;
}
