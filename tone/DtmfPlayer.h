// The tone player: sixteen one-second DTMF key waveforms, synthesised once, and one
// waveform-audio output device to sound them on.
//
// Starting a tone hands one prepared buffer, which points at a finished waveform, to
// the device; cutting it resets the device. Nothing is computed, allocated or prepared
// while tones play. The device reports each finished or cut buffer to WaveOutCallback
// on its own thread; the callback only clears g_bPlaying, the one byte both threads
// share, read and written atomically with no ordering.
#pragma once

#include "platform/audio/WaveOut.h"
#include "platform/base/Types.h"
#include "tone/DtmfKeys.h"

#include <atomic>

constexpr DWORD DTMF_SAMPLE_RATE = 44200;              // samples per second (not 44100)
constexpr int DTMF_KEY_SAMPLES = 44200;                // one second per key waveform
constexpr DWORD DTMF_KEY_BYTES = DTMF_KEY_SAMPLES * 2; // 16-bit mono: 88400 bytes

constexpr int DTMF_NOT_A_KEY = -1;
constexpr int DTMF_STOP_REQUEST = -2;

// Set by every PlayKey, cleared on WOM_DONE: output may still be running.
extern std::atomic<BYTE> g_bPlaying;

// The completion callback given to waveOutOpen: clears g_bPlaying on WOM_DONE.
void WaveOutCallback(HWAVEOUT hwo, UINT uMsg, DWORD_PTR dwInstance, DWORD_PTR dwParam1, DWORD_PTR dwParam2);

class CDtmfPlayer {
public:
    CDtmfPlayer();
    virtual ~CDtmfPlayer();
    CDtmfPlayer(const CDtmfPlayer&) = delete;
    CDtmfPlayer& operator=(const CDtmfPlayer&) = delete;

    // Synthesises the waveforms and opens the device. Called once.
    void Initialize();
    // Starts the tone of a key character ("0"-"9", "*", "#", "A"-"D", "a"-"d"); "_" stops.
    void PlayKey(char key);
    // Cuts the sounding tone.
    void StopTone();

    // Fills the sixteen waveform slots. Initialize runs it; a caller that wants the
    // waveforms without a device (the renderer) may run it instead, once per player.
    void SynthesizeKeys();
    // The waveform of key index nKey: DTMF_KEY_SAMPLES samples, or nullptr before
    // synthesis, for an index out of range, or when its allocation failed.
    const short* GetKeyWave(int nKey) const;
    // The key index (0-15) of a key character, DTMF_STOP_REQUEST for "_", DTMF_NOT_A_KEY
    // for any other character.
    static int KeyIndex(char key);

private:
    void OpenDevice();
    void CloseDevice();
    void FreeKeyBuffers();

    short* m_pKeyWave[DTMF_KEY_COUNT]{};
    BYTE m_bReady{0};
    HWAVEOUT m_hWaveOut{nullptr};
    WAVEHDR m_waveHdr[DTMF_KEY_COUNT]{};
};
