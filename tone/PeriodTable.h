// One DTMF tone as a table of whole sine periods at a given sample rate.
//
// A table of one period would have to be a whole number of samples long and so would
// sound off pitch (a 1477 Hz period is 29.9 samples at 44200 Hz). Instead the table spans
// P whole periods in L samples, with P the smallest count for which L = round(P * R / f)
// sounds within 0.1% of f at the rate R; repeating the table then repeats the sine
// seamlessly at R * P / L Hz. Sample j is trunc(A * sin(2 pi P (j + 1) / L)), A = 10000 unless asked
// otherwise, its argument computed in double precision from the index, so no phase error builds up across the
// periods; the last sample is 0 and the first lies one step into the period.
//
// The L samples are followed by the first TONE_RUN of them again, so TONE_RUN samples from
// any position read straight on without wrapping: a key waveform is then summed in long
// runs that the compiler turns into vector adds.
#pragma once

#include "platform/base/Types.h"

constexpr int TONE_SAMPLE_RATE = 44200; // the keypad's own rate (not 44100)
constexpr int TONE_MIN_SAMPLE_RATE = 8000;
constexpr int TONE_MAX_SAMPLE_RATE = 192000;
constexpr double TONE_AMPLITUDE = 10000.0;
constexpr double TONE_PITCH_TOLERANCE = 0.001; // 0.1% of the nominal frequency
constexpr int TONE_RUN = 1024;                 // samples readable past any position

class CPeriodTable {
public:
    CPeriodTable() = default;
    ~CPeriodTable();
    CPeriodTable(const CPeriodTable&) = delete;
    CPeriodTable& operator=(const CPeriodTable&) = delete;

    // Computes the table for a tone of fHz at nSampleRate samples per second (between
    // TONE_MIN_SAMPLE_RATE and TONE_MAX_SAMPLE_RATE), its sine of peak dAmplitude (at most
    // 32767). False when its allocation failed or the rate is out of range (the table
    // stays empty).
    bool Build(float fHz, int nSampleRate = TONE_SAMPLE_RATE, double dAmplitude = TONE_AMPLITUDE);
    void Release();

    // The L samples, then TONE_RUN more that repeat the table from its start.
    const short* Samples() const { return m_pSamples; }
    int Length() const { return m_nLength; }
    int Periods() const { return m_nPeriods; }
    double SoundingHz() const {
        return m_nLength ? static_cast<double>(m_nSampleRate) * m_nPeriods / m_nLength : 0.0;
    }

private:
    short* m_pSamples{nullptr};
    int m_nLength{0};
    int m_nPeriods{0};
    int m_nSampleRate{0};
};
