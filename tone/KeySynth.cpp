// The key tones; see KeySynth.h.
#include "tone/KeySynth.h"

#include <algorithm>

namespace {
// Rows, then columns; key index = row * 4 + column.
constexpr float DTMF_TONE_HZ[DTMF_TONE_COUNT] = {697.0f,  770.0f,  852.0f,  941.0f,
                                                 1209.0f, 1336.0f, 1477.0f, 1633.0f};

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
TONE_VECTOR_CLONES void MixRuns(const short* pRow, int nRow, int& iRowAt, const short* pColumn, int nColumn,
                                int& iColumnAt, short* pOut, std::size_t nSamples) {
    int iRow = iRowAt;
    int iColumn = iColumnAt;
    for (std::size_t k = 0; k < nSamples; k += TONE_RUN) {
        const int nRun = static_cast<int>(std::min<std::size_t>(TONE_RUN, nSamples - k));
        const short* pR = pRow + iRow;
        const short* pC = pColumn + iColumn;
        short* pO = pOut + k;
        for (int i = 0; i < nRun; ++i)
            pO[i] = static_cast<short>(pR[i] + pC[i]);
        iRow = (iRow + nRun) % nRow;
        iColumn = (iColumn + nRun) % nColumn;
    }
    iRowAt = iRow;
    iColumnAt = iColumn;
}
} // namespace

bool CKeySynth::Build(int nSampleRate, double dRowAmplitude, double dColumnAmplitude) {
    bool bAll = true;
    for (int nTone = 0; nTone < DTMF_TONE_COUNT; ++nTone)
        bAll = m_tables[nTone].Build(DTMF_TONE_HZ[nTone], nSampleRate,
                                     nTone < DTMF_ROWS ? dRowAmplitude : dColumnAmplitude) &&
               bAll;
    return bAll;
}

void CKeySynth::Release() {
    for (CPeriodTable& table : m_tables)
        table.Release();
}

bool CKeySynth::HasKey(int nKey) const {
    if (nKey < 0 || nKey >= DTMF_KEY_COUNT) return false;
    return Row(nKey).Samples() && Column(nKey).Samples();
}

const CPeriodTable& CKeySynth::Row(int nKey) const { return m_tables[nKey / DTMF_COLUMNS]; }

const CPeriodTable& CKeySynth::Column(int nKey) const { return m_tables[DTMF_ROWS + nKey % DTMF_COLUMNS]; }

float CKeySynth::ToneHz(int nTone) { return DTMF_TONE_HZ[nTone]; }

CKeyCursor::CKeyCursor(const CKeySynth& synth, int nKey, EKeyOnset eOnset)
    : m_pRow(synth.Row(nKey).Samples()), m_pColumn(synth.Column(nKey).Samples()),
      m_nRow(synth.Row(nKey).Length()), m_nColumn(synth.Column(nKey).Length()),
      // Table sample 0 already lies one step into the period and the last is its end, the
      // zero crossing; the keypad's waveform starts one sample on from table sample 0.
      m_iRow(eOnset == EKeyOnset::KEYPAD ? 1 % m_nRow : m_nRow - 1),
      m_iColumn(eOnset == EKeyOnset::KEYPAD ? 1 % m_nColumn : m_nColumn - 1) {}

void CKeyCursor::Mix(short* pOut, std::size_t nSamples) {
    MixRuns(m_pRow, m_nRow, m_iRow, m_pColumn, m_nColumn, m_iColumn, pOut, nSamples);
}
