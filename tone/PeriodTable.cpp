// Whole-period tone tables; see PeriodTable.h.
#include "tone/PeriodTable.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace {
constexpr double TWO_PI = 6.283185307179586476925;
// No tone below 20 Hz is ever asked for; this bounds the search for one that is.
constexpr int MAX_PERIODS = 1000;
} // namespace

CPeriodTable::~CPeriodTable() { Release(); }

void CPeriodTable::Release() {
    delete[] m_pSamples;
    m_pSamples = nullptr;
    m_nLength = 0;
    m_nPeriods = 0;
}

bool CPeriodTable::Build(float fHz) {
    Release();
    const double dHz = fHz;
    int nPeriods = 1;
    int nLength = static_cast<int>(std::lround(TONE_SAMPLE_RATE / dHz));
    for (; nPeriods < MAX_PERIODS; ++nPeriods) {
        nLength = static_cast<int>(std::lround(nPeriods * TONE_SAMPLE_RATE / dHz));
        if (nLength > 0 &&
            std::fabs(TONE_SAMPLE_RATE * nPeriods / nLength - dHz) <= TONE_PITCH_TOLERANCE * dHz)
            break;
    }
    if (nLength <= 0) return false;

    m_pSamples = new (std::nothrow) short[nLength + TONE_RUN];
    if (!m_pSamples) return false;
    m_nLength = nLength;
    m_nPeriods = nPeriods;
    // Sample j lies P (j + 1) / L periods in; m counts that in L-ths of a period, less its
    // whole periods, exactly in integers, so the sine's argument stays below 2 pi and is
    // computed afresh from the index each time, never accumulated.
    const double dStep = TWO_PI / nLength;
    int m = 0;
    for (int j = 0; j < nLength; ++j) {
        m += nPeriods;
        if (m >= nLength) m -= nLength;
        // The conversion truncates toward zero, so a hair below zero is 0.
        m_pSamples[j] = static_cast<short>(TONE_AMPLITUDE * std::sin(dStep * m));
    }
    // The repeat after the table, a whole table at a time.
    for (int j = nLength; j < nLength + TONE_RUN; j += nLength)
        std::memcpy(m_pSamples + j, m_pSamples, sizeof(short) * std::min(nLength, nLength + TONE_RUN - j));
    return true;
}
