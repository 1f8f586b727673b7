// The recording waveform-audio fake; see FakeWaveOut.h for how tests drive it.
#include "platform/drivers/fake_audio/FakeWaveOut.h"

#include "platform/audio/WaveOutRules.h"
#include "platform/base/Clock.h"

#include <algorithm>

// One open handle: where its completions go and the buffers written to it, oldest first. The queue
// borrows the headers, so a caller must keep each one alive until it has been marked done and
// delivered.
struct CFakeWaveOut::CDevice {
    HWAVEOUT hwo{nullptr}; // a serial number, never reused, as the real service's
    UINT uDeviceID{0};
    WAVEOUTCALLBACK pfnCallback{nullptr};
    DWORD_PTR dwInstance{0};
    std::deque<WAVEHDR*> queue;

    HWAVEOUT Handle() const { return hwo; }
};

// The thread starts running here, which works because m_thread is declared last: the mutex,
// conditions and queues that DeliveryLoop uses are already constructed.
CFakeWaveOut::CFakeWaveOut() : m_thread([this] { DeliveryLoop(); }) {}

CFakeWaveOut::~CFakeWaveOut() {
    {
        // The flag is set under the mutex so the loop cannot miss it between testing its condition
        // and going to sleep. The join then lets pending deliveries finish before the members go
        // away.
        std::lock_guard lock(m_mutex);
        m_bStop = true;
    }
    m_cvWork.notify_all();
    m_thread.join();
}

void CFakeWaveOut::SetNumDevs(UINT nDevs) {
    std::lock_guard lock(m_mutex);
    m_nDevs = nDevs;
}

void CFakeWaveOut::RefuseFormats(UINT uDeviceID) {
    std::lock_guard lock(m_mutex);
    m_refusing.insert(uDeviceID);
}

void CFakeWaveOut::QueueCloseResults(std::initializer_list<MMRESULT> results) {
    std::lock_guard lock(m_mutex);
    m_closeResults.insert(m_closeResults.end(), results);
}

WAVEHDR* CFakeWaveOut::FinishNextBuffer() {
    std::lock_guard lock(m_mutex);
    // Devices are searched in the order they were opened, and within a device the first buffer
    // written is the first finished.
    for (auto& pDevice : m_devices) {
        if (pDevice->queue.empty()) continue;
        WAVEHDR* pwh = pDevice->queue.front();
        pDevice->queue.pop_front();
        MarkDone(*pDevice, pwh);
        return pwh;
    }
    return nullptr;
}

void CFakeWaveOut::WaitDelivered() {
    std::unique_lock lock(m_mutex);
    // A delivery leaves the queue before its callback runs, so an empty queue alone does not mean
    // idle; the counter covers the callback in progress. Calling this from a callback would block
    // forever, as that callback is itself counted.
    m_cvIdle.wait(lock, [this] { return m_deliveries.empty() && m_nDelivering == 0; });
}

std::vector<WAVEOUT_CALL> CFakeWaveOut::Calls() const {
    std::lock_guard lock(m_mutex);
    return m_calls;
}

std::vector<WAVEOUT_CALL> CFakeWaveOut::Calls(WAVEOUT_CALL_KIND eCall) const {
    std::lock_guard lock(m_mutex);
    std::vector<WAVEOUT_CALL> calls;
    std::copy_if(m_calls.begin(), m_calls.end(), std::back_inserter(calls),
                 [eCall](const WAVEOUT_CALL& call) { return call.eCall == eCall; });
    return calls;
}

void CFakeWaveOut::ClearCalls() {
    std::lock_guard lock(m_mutex);
    m_calls.clear();
}

std::vector<WAVEHDR*> CFakeWaveOut::Queued() const {
    std::lock_guard lock(m_mutex);
    std::vector<WAVEHDR*> queued;
    for (auto& pDevice : m_devices)
        queued.insert(queued.end(), pDevice->queue.begin(), pDevice->queue.end());
    return queued;
}

int CFakeWaveOut::OpenDeviceCount() const {
    std::lock_guard lock(m_mutex);
    return static_cast<int>(m_devices.size());
}

// Call with m_mutex held.
CFakeWaveOut::CDevice* CFakeWaveOut::FindDevice(HWAVEOUT hwo) const {
    // Handles start at 1, so null matches no device. The returned pointer holds only while the
    // mutex is held, since Close can destroy the device.
    if (!hwo) return nullptr;
    for (auto& pDevice : m_devices) {
        if (pDevice->Handle() == hwo) return pDevice.get();
    }
    return nullptr;
}

// Call with m_mutex held.
MMRESULT CFakeWaveOut::Record(WAVEOUT_CALL_KIND eCall, UINT uDeviceID, HWAVEOUT hwo, WAVEHDR* pwh,
                              MMRESULT result) {
    m_calls.push_back({eCall, uDeviceID, hwo, pwh, result, GetClock().NowMs()});
    return result;
}

// The buffer leaves the queue as the service marks it, and its WOM_DONE goes to the
// delivery thread. Call with m_mutex held.
void CFakeWaveOut::MarkDone(CDevice& device, WAVEHDR* pwh) {
    // The flags change at once, before the callback has run: a prepared, queued header goes from
    // WHDR_PREPARED and WHDR_INQUEUE to WHDR_PREPARED and WHDR_DONE. The caller takes the buffer
    // out of the queue itself.
    pwh->dwFlags = (pwh->dwFlags & ~WHDR_INQUEUE) | WHDR_DONE;
    // The callback, handle and instance are copied, so the delivery still works after Close has
    // destroyed the device.
    m_deliveries.push_back({device.pfnCallback, device.Handle(), device.dwInstance, pwh});
    m_cvWork.notify_one();
}

void CFakeWaveOut::DeliveryLoop() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_cvWork.wait(lock, [this] { return m_bStop || !m_deliveries.empty(); });
        // Waking with nothing to deliver means stop was requested. With deliveries left, the loop
        // carries on and returns once they have run out.
        if (m_deliveries.empty()) return;
        DELIVERY delivery = m_deliveries.front();
        m_deliveries.pop_front();
        // Counted before the mutex is released, so WaitDelivered cannot see an idle state between
        // the pop and the callback.
        ++m_nDelivering;
        // The callback runs without the mutex because it may call back into the driver, for
        // example to write the next buffer; the mutex is not recursive and would deadlock.
        lock.unlock();
        if (delivery.pfnCallback)
            delivery.pfnCallback(delivery.hwo, WOM_DONE, delivery.dwInstance,
                                 reinterpret_cast<DWORD_PTR>(delivery.pwh), 0);
        lock.lock();
        --m_nDelivering;
        m_cvIdle.notify_all();
    }
}

UINT CFakeWaveOut::GetNumDevs() {
    std::lock_guard lock(m_mutex);
    // Record hands its result back unchanged, so after SetNumDevs(2) both the return value and the
    // recorded result are 2.
    return Record(WAVEOUT_CALL_KIND::GetNumDevs, 0, nullptr, nullptr, m_nDevs);
}

MMRESULT CFakeWaveOut::Open(LPHWAVEOUT phwo, UINT uDeviceID, const WAVEFORMATEX* pwfx, DWORD_PTR dwCallback,
                            DWORD_PTR dwInstance, DWORD fdwOpen) {
    std::lock_guard lock(m_mutex);
    MMRESULT result = RecordOpen(phwo, uDeviceID, pwfx, dwCallback, dwInstance, fdwOpen);
    // RecordOpen adds a record on success and on failure alike, and the mutex is still held, so
    // the last record is this call's. A null format is recorded as an empty one.
    m_calls.back().wfx = pwfx ? *pwfx : WAVEFORMATEX{};
    m_calls.back().fdwOpen = fdwOpen;
    return result;
}

// Call with m_mutex held.
MMRESULT CFakeWaveOut::RecordOpen(LPHWAVEOUT phwo, UINT uDeviceID, const WAVEFORMATEX* pwfx,
                                  DWORD_PTR dwCallback, DWORD_PTR dwInstance, DWORD fdwOpen) {
    // The first failure wins: the arguments, then the device number, then a scripted refusal. With
    // one device, number 1 gives MMSYSERR_BADDEVICEID even if its formats are also refused.
    MMRESULT result = CheckOpen(phwo, pwfx, fdwOpen);
    if (result == MMSYSERR_NOERROR && uDeviceID >= m_nDevs) result = MMSYSERR_BADDEVICEID;
    if (result == MMSYSERR_NOERROR && m_refusing.count(uDeviceID)) result = WAVERR_BADFORMAT;
    if (result != MMSYSERR_NOERROR)
        return Record(WAVEOUT_CALL_KIND::Open, uDeviceID, nullptr, nullptr, result);

    auto pDevice = std::make_unique<CDevice>();
    pDevice->hwo = reinterpret_cast<HWAVEOUT>(m_nNextHandle++);
    pDevice->uDeviceID = uDeviceID;
    pDevice->pfnCallback = reinterpret_cast<WAVEOUTCALLBACK>(dwCallback);
    pDevice->dwInstance = dwInstance;
    *phwo = pDevice->Handle();
    m_devices.push_back(std::move(pDevice));
    return Record(WAVEOUT_CALL_KIND::Open, uDeviceID, *phwo, nullptr, MMSYSERR_NOERROR);
}

MMRESULT CFakeWaveOut::PrepareHeader(HWAVEOUT hwo, LPWAVEHDR pwh, UINT cbwh) {
    std::lock_guard lock(m_mutex);
    // The handle is checked before the header, so a call with both wrong reports
    // MMSYSERR_INVALHANDLE.
    if (!FindDevice(hwo)) return Record(WAVEOUT_CALL_KIND::PrepareHeader, 0, hwo, pwh, MMSYSERR_INVALHANDLE);
    return Record(WAVEOUT_CALL_KIND::PrepareHeader, 0, hwo, pwh, PrepareFlags(pwh, cbwh));
}

MMRESULT CFakeWaveOut::Write(HWAVEOUT hwo, LPWAVEHDR pwh, UINT cbwh) {
    std::lock_guard lock(m_mutex);
    CDevice* pDevice = FindDevice(hwo);
    if (!pDevice) return Record(WAVEOUT_CALL_KIND::Write, 0, hwo, pwh, MMSYSERR_INVALHANDLE);
    if (MMRESULT result = CheckWrite(pwh, cbwh); result != MMSYSERR_NOERROR)
        return Record(WAVEOUT_CALL_KIND::Write, 0, hwo, pwh, result);
    // Reached only for an accepted write. Clearing WHDR_DONE lets a finished buffer be written
    // again without still looking finished.
    pwh->dwFlags = (pwh->dwFlags & ~WHDR_DONE) | WHDR_INQUEUE;
    pDevice->queue.push_back(pwh);
    return Record(WAVEOUT_CALL_KIND::Write, 0, hwo, pwh, MMSYSERR_NOERROR);
}

MMRESULT CFakeWaveOut::Reset(HWAVEOUT hwo) {
    std::lock_guard lock(m_mutex);
    CDevice* pDevice = FindDevice(hwo);
    if (!pDevice) return Record(WAVEOUT_CALL_KIND::Reset, 0, hwo, nullptr, MMSYSERR_INVALHANDLE);
    // MarkDone leaves the queue alone, so it can be walked here and cleared afterwards. The
    // callbacks follow in the order written, and none taken from this reset starts until the mutex
    // is released.
    for (WAVEHDR* pwh : pDevice->queue)
        MarkDone(*pDevice, pwh);
    pDevice->queue.clear();
    return Record(WAVEOUT_CALL_KIND::Reset, 0, hwo, nullptr, MMSYSERR_NOERROR);
}

MMRESULT CFakeWaveOut::UnprepareHeader(HWAVEOUT hwo, LPWAVEHDR pwh, UINT cbwh) {
    std::lock_guard lock(m_mutex);
    if (!FindDevice(hwo))
        return Record(WAVEOUT_CALL_KIND::UnprepareHeader, 0, hwo, pwh, MMSYSERR_INVALHANDLE);
    return Record(WAVEOUT_CALL_KIND::UnprepareHeader, 0, hwo, pwh, UnprepareFlags(pwh, cbwh));
}

MMRESULT CFakeWaveOut::Close(HWAVEOUT hwo) {
    std::lock_guard lock(m_mutex);
    CDevice* pDevice = FindDevice(hwo);
    if (!pDevice) return Record(WAVEOUT_CALL_KIND::Close, 0, hwo, nullptr, MMSYSERR_INVALHANDLE);
    MMRESULT result = pDevice->queue.empty() ? MMSYSERR_NOERROR : WAVERR_STILLPLAYING;
    // A scripted result replaces the computed one, whether or not buffers are queued, and is used
    // up by one close of a valid handle.
    if (!m_closeResults.empty()) {
        result = m_closeResults.front();
        m_closeResults.pop_front();
    }
    // Any result but WAVERR_STILLPLAYING removes the device, a scripted error included. With two
    // scripted WAVERR_STILLPLAYING results and no buffers queued, the first two closes leave it
    // open and the third removes it.
    if (result != WAVERR_STILLPLAYING) {
        // A close that ends the attempts ends the device: queued buffers are reported done.
        for (WAVEHDR* pwh : pDevice->queue)
            MarkDone(*pDevice, pwh);
        std::erase_if(m_devices, [pDevice](const auto& p) { return p.get() == pDevice; });
    }
    return Record(WAVEOUT_CALL_KIND::Close, 0, hwo, nullptr, result);
}
