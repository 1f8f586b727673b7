// The rules every waveform-audio driver keeps, in one place so the real driver and the
// recording fake refuse exactly the same calls. Each check returns MMSYSERR_NOERROR when
// the call may go on, or the result the call must return without any effect.
#pragma once

#include "platform/audio/WaveOut.h"

constexpr WORD WAVE_MAX_CHANNELS = 2;

// PCM of 8 or 16 bits, one or two channels, at a real rate.
bool IsPlayableFormat(const WAVEFORMATEX& wfx);
// Bytes per frame of a playable format.
UINT FrameBytes(const WAVEFORMATEX& wfx);

MMRESULT CheckOpen(LPHWAVEOUT phwo, const WAVEFORMATEX* pwfx, DWORD fdwOpen);
// A buffer given to prepare, write or unprepare: present and of the record's size.
MMRESULT CheckHeader(const WAVEHDR* pwh, UINT cbwh);
// Write: prepared, holding data, and not already queued.
MMRESULT CheckWrite(const WAVEHDR* pwh, UINT cbwh);
// Unprepare: not queued.
MMRESULT CheckUnprepare(const WAVEHDR* pwh, UINT cbwh);

// The flag changes of prepare and unprepare (after their checks passed).
MMRESULT PrepareFlags(WAVEHDR* pwh, UINT cbwh);
MMRESULT UnprepareFlags(WAVEHDR* pwh, UINT cbwh);
