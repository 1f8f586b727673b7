// A benchmark figure as its runs spread: minimum, median and maximum, printed the same
// way by every harness.
#pragma once

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

struct SPREAD {
    double dMin{0};
    double dMedian{0};
    double dMax{0};
};

inline SPREAD SpreadOf(std::vector<double> values) {
    if (values.empty()) return {};
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    const double dMedian = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    return SPREAD{values.front(), dMedian, values.back()};
}

// "12.3 ms (min 11.0, max 14.2)", in the unit given.
inline std::string Describe(const SPREAD& spread, const char* pszUnit) {
    char szText[96];
    std::snprintf(szText, sizeof szText, "%.1f %s (min %.1f, max %.1f)", spread.dMedian, pszUnit, spread.dMin,
                  spread.dMax);
    return szText;
}

// "ratio 0.85, goal at most 1.00: met"; bAtMost false for a goal "under".
inline std::string DescribeGoal(double dValue, double dGoal, const char* pszWhat, bool bAtMost = true) {
    const bool bMet = bAtMost ? dValue <= dGoal : dValue < dGoal;
    char szText[128];
    std::snprintf(szText, sizeof szText, "goal %s %.2f%s: %s", bAtMost ? "at most" : "under", dGoal, pszWhat,
                  bMet ? "met" : "missed");
    return szText;
}
