// Whole-period tone tables; see PeriodTable.h.
#include "tone/PeriodTable.h"

#include <cmath>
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

    m_pSamples = new (std::nothrow) short[nLength];
    if (!m_pSamples) return false;
    m_nLength = nLength;
    m_nPeriods = nPeriods;
    for (int j = 0; j < nLength; ++j) {
        const double dPhase = TWO_PI * nPeriods * (j + 1) / nLength;
        m_pSamples[j] = static_cast<short>(std::trunc(TONE_AMPLITUDE * std::sin(dPhase)));
    }
    return true;
}
