// The tone player; see DtmfPlayer.h for its design.
//
// Synthesis builds the eight period tables at 44200 Hz (KeySynth.h), then mixes each key's
// first second into its buffer by table lookup and one addition per sample. The tables
// are released at the end.
#include "tone/DtmfPlayer.h"

#include "platform/base/Clock.h"
#include "tone/KeySynth.h"

#include <algorithm>
#include <new>

// Plays key tones by handing finished one-second buffers to a waveform-audio device. Initialize
// fills the buffers, then opens the device and prepares one header per buffer; from then on
// PlayKey only cuts the old tone and submits a header. This flag links the two threads: PlayKey
// sets it, and the device's completion callback clears it. Teardown runs the other way, with the
// device closed before the buffers are freed.
std::atomic<BYTE> g_bPlaying{0};

namespace {
constexpr DWORD CLOSE_RETRY_MS = 10;
constexpr char STOP_KEY = '_';
} // namespace

void WaveOutCallback(HWAVEOUT, UINT uMsg, DWORD_PTR, DWORD_PTR, DWORD_PTR) {
    // The device also reports its opening and closing here; those messages leave the flag alone.
    if (uMsg == WOM_DONE) g_bPlaying.store(0, std::memory_order_relaxed);
}

CDtmfPlayer::CDtmfPlayer() { g_bPlaying.store(0, std::memory_order_relaxed); }

CDtmfPlayer::~CDtmfPlayer() {
    // Must come before the buffers are freed, because the device may still be reading from them.
    CloseDevice();
    FreeKeyBuffers();
}

void CDtmfPlayer::Initialize() {
    // Must precede OpenDevice, which copies the buffer pointers into the headers.
    SynthesizeKeys();
    OpenDevice();
    m_bReady = 1;
}

int CDtmfPlayer::KeyIndex(char key) {
    if (key == STOP_KEY) return DTMF_STOP_REQUEST;
    // The letter keys are taken in either case.
    if (key >= 'a' && key <= 'd') key = static_cast<char>(key - 'a' + 'A');
    // The position in DTMF_KEYS is the key index: 'c' becomes 'C', which is found at 11, row 2 and
    // column 3.
    const std::size_t nIndex = DTMF_KEYS.find(key);
    return nIndex == std::string_view::npos ? DTMF_NOT_A_KEY : static_cast<int>(nIndex);
}

void CDtmfPlayer::PlayKey(char key) {
    // Without the reset, the new buffer would queue behind the rest of the old tone. It comes
    // before the store below because cutting a buffer also reports WOM_DONE, which clears the
    // flag.
    if (g_bPlaying.load(std::memory_order_relaxed)) waveOutReset(m_hWaveOut);
    g_bPlaying.store(1, std::memory_order_relaxed);
    if (!m_bReady) return;

    const int nKey = KeyIndex(key);
    if (nKey == DTMF_STOP_REQUEST) {
        StopTone();
        return;
    }
    if (nKey == DTMF_NOT_A_KEY) {
        // Nothing was submitted, so no WOM_DONE will come to clear the flag. A tone that was
        // sounding has already been cut above.
        g_bPlaying.store(0, std::memory_order_relaxed);
        return;
    }
    waveOutWrite(m_hWaveOut, &m_waveHdr[nKey], sizeof(WAVEHDR));
}

void CDtmfPlayer::StopTone() {
    if (m_hWaveOut) waveOutReset(m_hWaveOut);
}

const short* CDtmfPlayer::GetKeyWave(int nKey) const {
    if (nKey < 0 || nKey >= DTMF_KEY_COUNT) return nullptr;
    return m_pKeyWave[nKey];
}

void CDtmfPlayer::SynthesizeKeys() {
    CKeySynth synth;
    // The result is not needed, since HasKey decides key by key: if only the 697 Hz table failed,
    // keys 0 to 3 would stay empty and the other twelve would still be mixed.
    synth.Build(DTMF_SAMPLE_RATE);
    for (int nKey = 0; nKey < DTMF_KEY_COUNT; ++nKey) {
        // A key whose table or buffer could not be allocated keeps an empty slot.
        if (!synth.HasKey(nKey)) continue;
        m_pKeyWave[nKey] = new (std::nothrow) short[DTMF_KEY_SAMPLES];
        if (m_pKeyWave[nKey]) CKeyCursor(synth, nKey).Mix(m_pKeyWave[nKey], DTMF_KEY_SAMPLES);
    }
    // The mixed buffers hold their own samples and no longer need the tables.
    synth.Release();
}

void CDtmfPlayer::OpenDevice() {
    WAVEFORMATEX wfx{};
    wfx.wFormatTag = WAVE_FORMAT_PCM;
    wfx.nChannels = 1;
    wfx.nSamplesPerSec = DTMF_SAMPLE_RATE;
    wfx.nAvgBytesPerSec = DTMF_SAMPLE_RATE * 2;
    wfx.nBlockAlign = 2;
    wfx.wBitsPerSample = 16;

    // Takes the first device that accepts the format, trying them in order from 0.
    if (waveOutGetNumDevs() > 0) {
        for (UINT uDevice = 0;; ++uDevice) {
            if (waveOutOpen(&m_hWaveOut, uDevice, &wfx, reinterpret_cast<DWORD_PTR>(&WaveOutCallback), 0,
                            CALLBACK_FUNCTION) == MMSYSERR_NOERROR)
                break;
            // A null handle is how StopTone and CloseDevice recognise that no device is open.
            m_hWaveOut = nullptr;
            if (uDevice + 1 >= waveOutGetNumDevs()) break;
        }
    }

    for (int nKey = 0; nKey < DTMF_KEY_COUNT; ++nKey) {
        WAVEHDR& hdr = m_waveHdr[nKey];
        hdr = WAVEHDR{};
        hdr.lpData = reinterpret_cast<char*>(m_pKeyWave[nKey]);
        hdr.dwBufferLength = DTMF_KEY_BYTES;
        waveOutPrepareHeader(m_hWaveOut, &hdr, sizeof(WAVEHDR));
    }
}

void CDtmfPlayer::CloseDevice() {
    if (!m_hWaveOut) return;
    // Returns any queued buffer first; a header still in the queue cannot be unprepared, nor the
    // device closed.
    waveOutReset(m_hWaveOut);
    for (WAVEHDR& hdr : m_waveHdr) {
        if (hdr.dwFlags & WHDR_PREPARED) waveOutUnprepareHeader(m_hWaveOut, &hdr, sizeof(WAVEHDR));
        hdr.lpData = nullptr;
    }
    while (waveOutClose(m_hWaveOut) == WAVERR_STILLPLAYING)
        Sleep(CLOSE_RETRY_MS);
    m_hWaveOut = nullptr;
}

void CDtmfPlayer::FreeKeyBuffers() {
    // Unfilled slots are null, which delete[] ignores. The pointers are not cleared afterwards, so
    // this belongs only in the destructor.
    for (short* pWave : m_pKeyWave)
        delete[] pWave;
}
