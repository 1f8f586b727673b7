// The probe of the start-latency benchmark. Only a benchmark build of this driver
// (compiled with TONQUIL_AUDIO_PROBE) calls it, on SDL's audio thread, when the first
// samples of a buffer go to the device; the benchmark defines it, and it must not block.
// The program's own build of the driver has no such call.
#pragma once

#include "platform/audio/WaveOut.h"

void OnBufferStartProbe(const WAVEHDR* pwh);
