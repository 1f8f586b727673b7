// The shared call rules of the waveform-audio drivers.
#include "platform/audio/WaveOutRules.h"

bool IsPlayableFormat(const WAVEFORMATEX& wfx) {
    if (wfx.wFormatTag != WAVE_FORMAT_PCM) return false;
    if (wfx.wBitsPerSample != 8 && wfx.wBitsPerSample != 16) return false;
    if (wfx.nChannels < 1 || wfx.nChannels > WAVE_MAX_CHANNELS) return false;
    // The rate is unsigned, so only zero is refused; there is no upper limit here.
    return wfx.nSamplesPerSec > 0;
}

// 16-bit stereo gives 2 * (16 / 8) = 4 bytes. The size is worked out from channels and bits
// because nBlockAlign is not checked by IsPlayableFormat.
UINT FrameBytes(const WAVEFORMATEX& wfx) { return wfx.nChannels * (wfx.wBitsPerSample / 8u); }

MMRESULT CheckOpen(LPHWAVEOUT phwo, const WAVEFORMATEX* pwfx, DWORD fdwOpen) {
    // Must come first, since the format check dereferences pwfx.
    if (!phwo || !pwfx) return MMSYSERR_INVALPARAM;
    if (fdwOpen != CALLBACK_FUNCTION) return MMSYSERR_INVALFLAG;
    if (!IsPlayableFormat(*pwfx)) return WAVERR_BADFORMAT;
    return MMSYSERR_NOERROR;
}

MMRESULT CheckHeader(const WAVEHDR* pwh, UINT cbwh) {
    // A size larger than the record passes; a smaller one is refused before any field is read.
    if (!pwh || cbwh < sizeof(WAVEHDR)) return MMSYSERR_INVALPARAM;
    return MMSYSERR_NOERROR;
}

MMRESULT CheckWrite(const WAVEHDR* pwh, UINT cbwh) {
    if (MMRESULT result = CheckHeader(pwh, cbwh); result != MMSYSERR_NOERROR) return result;
    // The order decides the result: a buffer that is both unprepared and without data reports
    // WAVERR_UNPREPARED.
    if (!(pwh->dwFlags & WHDR_PREPARED)) return WAVERR_UNPREPARED;
    if (!pwh->lpData) return MMSYSERR_INVALPARAM;
    // A queued buffer is linked into the device's queue; writing it again would break it.
    if (pwh->dwFlags & WHDR_INQUEUE) return WAVERR_STILLPLAYING;
    return MMSYSERR_NOERROR;
}

// A buffer that was never prepared passes too, so unpreparing twice succeeds and changes nothing.
MMRESULT CheckUnprepare(const WAVEHDR* pwh, UINT cbwh) {
    if (MMRESULT result = CheckHeader(pwh, cbwh); result != MMSYSERR_NOERROR) return result;
    if (pwh->dwFlags & WHDR_INQUEUE) return WAVERR_STILLPLAYING;
    return MMSYSERR_NOERROR;
}

MMRESULT PrepareFlags(WAVEHDR* pwh, UINT cbwh) {
    if (MMRESULT result = CheckHeader(pwh, cbwh); result != MMSYSERR_NOERROR) return result;
    // Nothing is ever played from a null pointer, so such a buffer is never prepared.
    if (!pwh->lpData) return MMSYSERR_INVALPARAM;
    // Sets one bit and keeps the others, so preparing again is harmless.
    pwh->dwFlags |= WHDR_PREPARED;
    return MMSYSERR_NOERROR;
}

MMRESULT UnprepareFlags(WAVEHDR* pwh, UINT cbwh) {
    if (MMRESULT result = CheckUnprepare(pwh, cbwh); result != MMSYSERR_NOERROR) return result;
    // Clears only the prepared bit: flags 0x3 (done and prepared) become 0x1.
    pwh->dwFlags &= ~WHDR_PREPARED;
    return MMSYSERR_NOERROR;
}
