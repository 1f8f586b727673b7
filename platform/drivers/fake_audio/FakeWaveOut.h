// The waveform-audio driver for tests: no sound, a record of every call.
//
// A test scripts the devices (how many, which refuse every format, what the next
// closes return), installs the fake and runs the code under test:
//
//     CVirtualClock clock;  CScopedClock clockScope(clock);
//     CFakeWaveOut fake;    CScopedWaveOutDriver audioScope(fake);
//     fake.SetNumDevs(2);   fake.RefuseFormats(0);
//     fake.QueueCloseResults({WAVERR_STILLPLAYING, WAVERR_STILLPLAYING});
//     ...
//     fake.FinishNextBuffer();  fake.WaitDelivered();
//
// Each call is recorded in order with the virtual time it was made at. The fake keeps
// the service's rules (WaveOutRules.h) and its flags, and delivers WOM_DONE as the real
// service does, on a thread of its own: for every buffer a reset cuts, and for a written
// buffer when the test tells it to finish. WaitDelivered blocks until every WOM_DONE
// handed to that thread has been delivered.
#pragma once

#include "platform/audio/WaveOut.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

enum class WAVEOUT_CALL_KIND { GetNumDevs, Open, PrepareHeader, Write, Reset, UnprepareHeader, Close };

struct WAVEOUT_CALL {
    WAVEOUT_CALL_KIND eCall{WAVEOUT_CALL_KIND::GetNumDevs};
    UINT uDeviceID{0};        // Open: the device asked for
    HWAVEOUT hwo{nullptr};    // the handle given (Open: the handle returned, or null)
    WAVEHDR* pwh{nullptr};    // PrepareHeader, Write, UnprepareHeader: the buffer given
    MMRESULT result{0};       // what the call returned (GetNumDevs: the count)
    std::uint64_t nTimeMs{0}; // GetClock().NowMs() when the call was made
    WAVEFORMATEX wfx{};       // Open: the format asked for
    DWORD fdwOpen{0};         // Open: the flags given
};

class CFakeWaveOut final : public CWaveOutDriver {
public:
    CFakeWaveOut();
    ~CFakeWaveOut() override;
    CFakeWaveOut(const CFakeWaveOut&) = delete;
    CFakeWaveOut& operator=(const CFakeWaveOut&) = delete;

    // Script. One device until told otherwise; every device accepts every playable format.
    void SetNumDevs(UINT nDevs);
    void RefuseFormats(UINT uDeviceID);
    // Results of the next closes, in order; once they run out a close succeeds unless
    // buffers are still queued (then WAVERR_STILLPLAYING, as the real service).
    void QueueCloseResults(std::initializer_list<MMRESULT> results);

    // The oldest written buffer that is still queued plays out: WOM_DONE follows on the
    // fake's thread. Returns the buffer, or nullptr when nothing was queued.
    WAVEHDR* FinishNextBuffer();
    // Blocks until every WOM_DONE handed to the fake's thread has been delivered.
    void WaitDelivered();

    // The record.
    std::vector<WAVEOUT_CALL> Calls() const;
    std::vector<WAVEOUT_CALL> Calls(WAVEOUT_CALL_KIND eCall) const;
    void ClearCalls();
    // Buffers written and not yet done, oldest first, over all open devices.
    std::vector<WAVEHDR*> Queued() const;
    int OpenDeviceCount() const;

    // CWaveOutDriver
    UINT GetNumDevs() override;
    MMRESULT Open(LPHWAVEOUT phwo, UINT uDeviceID, const WAVEFORMATEX* pwfx, DWORD_PTR dwCallback,
                  DWORD_PTR dwInstance, DWORD fdwOpen) override;
    MMRESULT PrepareHeader(HWAVEOUT hwo, LPWAVEHDR pwh, UINT cbwh) override;
    MMRESULT Write(HWAVEOUT hwo, LPWAVEHDR pwh, UINT cbwh) override;
    MMRESULT Reset(HWAVEOUT hwo) override;
    MMRESULT UnprepareHeader(HWAVEOUT hwo, LPWAVEHDR pwh, UINT cbwh) override;
    MMRESULT Close(HWAVEOUT hwo) override;

private:
    struct CDevice;
    struct DELIVERY {
        WAVEOUTCALLBACK pfnCallback{nullptr};
        HWAVEOUT hwo{nullptr};
        DWORD_PTR dwInstance{0};
        WAVEHDR* pwh{nullptr};
    };

    CDevice* FindDevice(HWAVEOUT hwo) const;
    MMRESULT RecordOpen(LPHWAVEOUT phwo, UINT uDeviceID, const WAVEFORMATEX* pwfx, DWORD_PTR dwCallback,
                        DWORD_PTR dwInstance, DWORD fdwOpen);
    MMRESULT Record(WAVEOUT_CALL_KIND eCall, UINT uDeviceID, HWAVEOUT hwo, WAVEHDR* pwh, MMRESULT result);
    void MarkDone(CDevice& device, WAVEHDR* pwh);
    void DeliveryLoop();

    mutable std::mutex m_mutex;
    std::condition_variable m_cvWork;
    std::condition_variable m_cvIdle;
    UINT m_nDevs{1};
    std::set<UINT> m_refusing;
    std::deque<MMRESULT> m_closeResults;
    std::vector<std::unique_ptr<CDevice>> m_devices;
    std::uintptr_t m_nNextHandle{1};
    std::vector<WAVEOUT_CALL> m_calls;
    std::deque<DELIVERY> m_deliveries;
    int m_nDelivering{0};
    bool m_bStop{false};
    std::thread m_thread;
};
