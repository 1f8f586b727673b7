// The clock for tests: time moves only when someone sleeps or waits for a deadline,
// and then at once.
#pragma once

#include "platform/base/Clock.h"

// Thread-safe: the audio fake's thread may read it while the main thread sleeps.
class CVirtualClock final : public CClock {
public:
    std::uint64_t NowMs() override;
    void SleepMs(DWORD nMs) override;
    bool IsVirtual() const override { return true; }
    void AdvanceTo(std::uint64_t nMs) override;

private:
    std::uint64_t m_nNow{0};
};
