// The production clock: the machine's steady clock, and sleeps that really wait.
#pragma once

#include "platform/base/Clock.h"

class CSteadyClock final : public CClock {
public:
    std::uint64_t NowMs() override;
    void SleepMs(DWORD nMs) override;
    bool IsVirtual() const override { return false; }
};
