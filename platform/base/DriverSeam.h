// The shape every seam to the machine shares: one process-wide driver, installed by the
// program's entry (or a test) and never chosen by the seam itself, so a program links
// only the drivers it installs.
//
// A seam asked for its driver before one is installed stops the process with a line
// naming the seam: that is a missing line in the program's entry, and a driver that
// quietly did nothing would hide it as a machine without sound or without a display.
//
// CScopedDriver installs a driver for the life of a scope and puts back whatever was
// installed before, so fixtures nest and never reset a seam by hand:
//
//     CVirtualClock clock;       CScopedClock clockScope(clock);
//     CFakeWaveOut audio;        CScopedWaveOutDriver audioScope(audio);
#pragma once

// Writes "no <pszSeam> driver installed" to stderr and aborts.
[[noreturn]] void ReportNoDriver(const char* pszSeam);

// SetDriver installs its argument (not owned; nullptr leaves the seam empty) and returns
// the driver installed before.
template <class TDriver, TDriver* (*SetDriver)(TDriver*)> class CScopedDriver {
public:
    explicit CScopedDriver(TDriver& driver) : m_pPrevious(SetDriver(&driver)) {}
    ~CScopedDriver() { SetDriver(m_pPrevious); }
    CScopedDriver(const CScopedDriver&) = delete;
    CScopedDriver& operator=(const CScopedDriver&) = delete;

private:
    TDriver* m_pPrevious{nullptr};
};
