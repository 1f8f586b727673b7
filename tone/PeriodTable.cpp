// Whole-period tone tables; see PeriodTable.h.
#include "tone/PeriodTable.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace {
constexpr double TWO_PI = 6.283185307179586476925;
// Rounding L to the nearest sample is off by at most half a sample in P * R / f samples,
// so P = 0.5 / (0.001 * R / f) periods always suffice: about 100 at 8000 Hz for the
// highest DTMF tone. The bound only guards the loop.
constexpr int MAX_PERIODS = 1000;

// The smallest whole number of periods that sounds within tolerance, and its length.
void FindPeriods(double dHz, double dRate, int& nPeriods, int& nLength) {
    for (nPeriods = 1; nPeriods < MAX_PERIODS; ++nPeriods) {
        nLength = static_cast<int>(std::lround(nPeriods * dRate / dHz));
        if (nLength > 0 && std::fabs(dRate * nPeriods / nLength - dHz) <= TONE_PITCH_TOLERANCE * dHz) return;
    }
}
} // namespace

CPeriodTable::~CPeriodTable() { Release(); }

void CPeriodTable::Release() {
    delete[] m_pSamples;
    m_pSamples = nullptr;
    m_nLength = 0;
    m_nPeriods = 0;
    m_nSampleRate = 0;
}

bool CPeriodTable::Build(float fHz, int nSampleRate, double dAmplitude) {
    Release();
    if (nSampleRate < TONE_MIN_SAMPLE_RATE || nSampleRate > TONE_MAX_SAMPLE_RATE) return false;
    int nPeriods = 0;
    int nLength = 0;
    FindPeriods(fHz, nSampleRate, nPeriods, nLength);
    if (nLength <= 0) return false;

    m_pSamples = new (std::nothrow) short[nLength + TONE_RUN];
    if (!m_pSamples) return false;
    m_nLength = nLength;
    m_nPeriods = nPeriods;
    m_nSampleRate = nSampleRate;
    // Sample j lies P (j + 1) / L periods in; m counts that in L-ths of a period, less its
    // whole periods, exactly in integers, so the sine's argument stays below 2 pi and is
    // computed afresh from the index each time, never accumulated.
    const double dStep = TWO_PI / nLength;
    int m = 0;
    for (int j = 0; j < nLength; ++j) {
        m += nPeriods;
        if (m >= nLength) m -= nLength;
        // The conversion truncates toward zero, so a hair below zero is 0.
        m_pSamples[j] = static_cast<short>(dAmplitude * std::sin(dStep * m));
    }
    // The repeat after the table, a whole table at a time.
    for (int j = nLength; j < nLength + TONE_RUN; j += nLength)
        std::memcpy(m_pSamples + j, m_pSamples, sizeof(short) * std::min(nLength, nLength + TONE_RUN - j));
    return true;
}
