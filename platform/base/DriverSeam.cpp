/*
 * Names the empty seam on stderr, then aborts without returning.
 */
#include "platform/base/DriverSeam.h"

#include <cstdio>
#include <cstdlib>

void ReportNoDriver(const char* pszSeam) {
    std::fprintf(stderr, "tonquil: no %s driver installed\n", pszSeam);
    std::abort();
}
