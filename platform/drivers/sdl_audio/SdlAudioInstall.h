// The SDL audio driver's row in the program's table of waveform-audio drivers
// (platform/entry). It runs anywhere: with no sound server it plays silence.
#pragma once

bool InstallSdlAudio();
