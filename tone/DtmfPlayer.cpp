// The tone player; see DtmfPlayer.h for its design.
//
// Synthesis builds eight period tables (PeriodTable.h), then each key waveform by table
// lookup and one addition per sample: output sample k is row[(k + 1) mod Lrow] +
// column[(k + 1) mod Lcolumn], two sines of amplitude 10000 summed without scaling or
// clipping (the sum stays within 16 bits). The tables are released at the end.
#include "tone/DtmfPlayer.h"

#include "platform/base/Clock.h"
#include "tone/PeriodTable.h"

#include <algorithm>
#include <new>

std::atomic<BYTE> g_bPlaying{0};

namespace {
constexpr int DTMF_ROWS = 4;
constexpr int DTMF_TONES = 8;
// Rows 697-941 Hz, then columns 1209-1633 Hz; key index = row * 4 + column.
constexpr float DTMF_TONE_HZ[DTMF_TONES] = {697.0f,  770.0f,  852.0f,  941.0f,
                                            1209.0f, 1336.0f, 1477.0f, 1633.0f};
constexpr DWORD CLOSE_RETRY_MS = 10;
constexpr char STOP_KEY = '_';

// The mixing loop is built for wide vector units too, chosen at load time by the processor
// that runs it. Sanitizer builds keep one version: their runtime is not yet up when the
// loader picks a version.
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
#define TONE_VECTOR_CLONES
#else
#define TONE_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#endif

// The sum of two repeating tables, TONE_RUN samples at a time: each table reads straight
// on past its end into its repeated start, so the inner loop has no wrap to test.
TONE_VECTOR_CLONES void MixKey(const CPeriodTable& row, const CPeriodTable& column, short* pOut) {
    const short* pRow = row.Samples();
    const short* pColumn = column.Samples();
    const int nRow = row.Length();
    const int nColumn = column.Length();
    int iRow = 1 % nRow; // output sample 0 already lies one step into each table
    int iColumn = 1 % nColumn;
    for (int k = 0; k < DTMF_KEY_SAMPLES; k += TONE_RUN) {
        const int nRun = std::min(TONE_RUN, DTMF_KEY_SAMPLES - k);
        const short* pR = pRow + iRow;
        const short* pC = pColumn + iColumn;
        short* pO = pOut + k;
        for (int i = 0; i < nRun; ++i)
            pO[i] = static_cast<short>(pR[i] + pC[i]);
        iRow = (iRow + nRun) % nRow;
        iColumn = (iColumn + nRun) % nColumn;
    }
}
} // namespace

void WaveOutCallback(HWAVEOUT, UINT uMsg, DWORD_PTR, DWORD_PTR, DWORD_PTR) {
    if (uMsg == WOM_DONE) g_bPlaying.store(0, std::memory_order_relaxed);
}

CDtmfPlayer::CDtmfPlayer() { g_bPlaying.store(0, std::memory_order_relaxed); }

CDtmfPlayer::~CDtmfPlayer() {
    CloseDevice();
    FreeKeyBuffers();
}

void CDtmfPlayer::Initialize() {
    SynthesizeKeys();
    OpenDevice();
    m_bReady = 1;
}

int CDtmfPlayer::KeyIndex(char key) {
    if (key == STOP_KEY) return DTMF_STOP_REQUEST;
    // The letter keys are taken in either case.
    if (key >= 'a' && key <= 'd') key = static_cast<char>(key - 'a' + 'A');
    const std::size_t nIndex = DTMF_KEYS.find(key);
    return nIndex == std::string_view::npos ? DTMF_NOT_A_KEY : static_cast<int>(nIndex);
}

void CDtmfPlayer::PlayKey(char key) {
    if (g_bPlaying.load(std::memory_order_relaxed)) waveOutReset(m_hWaveOut);
    g_bPlaying.store(1, std::memory_order_relaxed);
    if (!m_bReady) return;

    const int nKey = KeyIndex(key);
    if (nKey == DTMF_STOP_REQUEST) {
        StopTone();
        return;
    }
    if (nKey == DTMF_NOT_A_KEY) {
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
    CPeriodTable tables[DTMF_TONES];
    for (int nTone = 0; nTone < DTMF_TONES; ++nTone)
        tables[nTone].Build(DTMF_TONE_HZ[nTone]);

    for (int nKey = 0; nKey < DTMF_KEY_COUNT; ++nKey) {
        const CPeriodTable& row = tables[nKey / DTMF_ROWS];
        const CPeriodTable& column = tables[DTMF_ROWS + nKey % DTMF_ROWS];
        // A key whose table or buffer could not be allocated keeps an empty slot.
        if (!row.Samples() || !column.Samples()) continue;
        m_pKeyWave[nKey] = new (std::nothrow) short[DTMF_KEY_SAMPLES];
        if (m_pKeyWave[nKey]) MixKey(row, column, m_pKeyWave[nKey]);
    }
    for (CPeriodTable& table : tables)
        table.Release();
}

void CDtmfPlayer::OpenDevice() {
    WAVEFORMATEX wfx{};
    wfx.wFormatTag = WAVE_FORMAT_PCM;
    wfx.nChannels = 1;
    wfx.nSamplesPerSec = DTMF_SAMPLE_RATE;
    wfx.nAvgBytesPerSec = DTMF_SAMPLE_RATE * 2;
    wfx.nBlockAlign = 2;
    wfx.wBitsPerSample = 16;

    if (waveOutGetNumDevs() > 0) {
        for (UINT uDevice = 0;; ++uDevice) {
            if (waveOutOpen(&m_hWaveOut, uDevice, &wfx, reinterpret_cast<DWORD_PTR>(&WaveOutCallback), 0,
                            CALLBACK_FUNCTION) == MMSYSERR_NOERROR)
                break;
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
    for (short* pWave : m_pKeyWave)
        delete[] pWave;
}
