// The sixteen DTMF key tones at one sample rate, mixed from eight whole-period tables
// (PeriodTable.h): rows 697, 770, 852 and 941 Hz, columns 1209, 1336, 1477 and 1633 Hz,
// and the key of row r and column c has the key index r * 4 + c.
//
// Sample k of a key's waveform is row[(k + 1) mod Lrow] + column[(k + 1) mod Lcolumn]: two
// sines of amplitude 10000 summed without scaling or clipping (the sum stays within 16
// bits). A key is mixed run by run from its first sample for as long as it is wanted, so a
// tone of any length, at any rate, needs only the tables' few kilobytes.
#pragma once

#include "tone/DtmfKeys.h"
#include "tone/PeriodTable.h"

#include <cstddef>

constexpr int DTMF_TONE_COUNT = DTMF_ROWS + DTMF_COLUMNS;

class CKeySynth {
public:
    // Builds the eight tables for nSampleRate, the rows' sines of peak dRowAmplitude and
    // the columns' of peak dColumnAmplitude (their sum at most 32767). False if any could
    // not be built; the keys whose two tables were built still play (HasKey).
    bool Build(int nSampleRate, double dRowAmplitude = TONE_AMPLITUDE,
               double dColumnAmplitude = TONE_AMPLITUDE);
    void Release();

    bool HasKey(int nKey) const;
    const CPeriodTable& Row(int nKey) const;
    const CPeriodTable& Column(int nKey) const;
    // The nominal frequency of tone nTone (0-3 the rows, 4-7 the columns).
    static float ToneHz(int nTone);

private:
    CPeriodTable m_tables[DTMF_TONE_COUNT];
};

// Where a key's waveform starts: as the keypad's does, one step into each table, or at
// the zero crossing both sines share, so the tone rises from silence without a step.
enum class EKeyOnset { KEYPAD, ZERO_CROSSING };

// One key's waveform, read on from its first sample. The synth must outlive the cursor
// and hold the key (HasKey).
class CKeyCursor {
public:
    CKeyCursor(const CKeySynth& synth, int nKey, EKeyOnset eOnset = EKeyOnset::KEYPAD);

    // Writes the next nSamples samples of the waveform to pOut.
    void Mix(short* pOut, std::size_t nSamples);

private:
    const short* m_pRow{nullptr};
    const short* m_pColumn{nullptr};
    int m_nRow{1};
    int m_nColumn{1};
    int m_iRow{0};
    int m_iColumn{0};
};
