// What one stream plays, laid out on the stream's own time line, so that a sound server
// that starts asking for sound late still plays every buffer as it was meant to sound.
//
// A sound server may take its time before it asks a new stream for more than its first
// few milliseconds: PulseAudio's null sink, resumed or left idle, has already played up
// to two seconds of silence ahead and asks the stream again only when real time has
// caught up with that. A keypad that cuts its tones by the clock would have cut every
// one of them before the server heard it. So the time line keeps what was meant instead:
// a buffer written starts where the stream stands (or back to back after the buffers
// still queued), a reset cuts what is queued at the point the clock says, and the gap
// until the next write is kept as silence. The part of a cut buffer that the server has
// not had yet is copied into a pending store and plays at its place, and the cut buffer
// is done at once, as a reset promises. A server that asks in time hears the same as
// before: whatever it already has stays sent, and a reset cuts at once.
//
// Positions are bytes of the stream since it started. The lead-in that a fresh stream
// begins with is not on the time line. The caller holds the stream's device lock around
// every call (before the stream has an SDL device, the driver's own lock).
#pragma once

#include "platform/audio/WaveOut.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

// A buffer handed back when a stream is retired: cut by a reset, or dropped unplayed.
struct DONE_BUFFER {
    WAVEHDR* pwh{nullptr};
    bool bDropped{false};
    bool operator==(const DONE_BUFFER&) const = default;
};

class CPlayTimeline {
public:
    using CSteady = std::chrono::steady_clock;
    // Reports a buffer done (played out or cut); called from Render only.
    using DONE_FN = void (*)(void* pContext, WAVEHDR* pwh);

    // The silence kept before a write that follows a cut: as long as the caller waited, up
    // to this. A longer pause plays no sooner than the server asks, so a late stream
    // catches up again between one run of tones and the next.
    static constexpr auto MAX_KEPT_GAP = std::chrono::milliseconds(100);
    // How much of cut buffers may wait for a late server.
    static constexpr auto PENDING_CAPACITY = std::chrono::seconds(4);

    CPlayTimeline(const WAVEFORMATEX& wfx, DONE_FN pfnDone, void* pContext);
    CPlayTimeline(const CPlayTimeline&) = delete;
    CPlayTimeline& operator=(const CPlayTimeline&) = delete;

    void Enqueue(WAVEHDR* pwh, CSteady::time_point now);
    // Cuts every queued buffer where the clock stands; each is done at the next Render.
    void CutAll(CSteady::time_point now);
    // Fills nLen bytes: pending sound, queued buffers at their places, silence between.
    void Render(std::uint8_t* pOut, std::uint32_t nLen);
    // Every buffer still held, in order, each marked done, goes to done: the cut ones,
    // then the queued ones, dropped. Pending sound is dropped too.
    void Retire(std::vector<DONE_BUFFER>& done);

    bool HasQueued() const { return m_pHead != nullptr; }
    // Buffers queued, cut and not yet reported, or cut sound still to play.
    bool HasWork() const { return m_pHead || m_nCuts > 0 || m_nPendingBytes > 0; }

private:
    // Cut buffers waiting for their WOM_DONE. Even a server a few seconds late leaves
    // fewer than this from a replay; when it fills the notice is sent at once instead.
    static constexpr int MAX_PENDING_CUTS = 64;

    std::uint64_t BytesIn(CSteady::duration span) const;
    std::uint64_t PlayableBytes(const WAVEHDR* pwh) const;
    std::uint64_t EndOfPending() const { return m_nPosition + m_nPendingBytes; }
    void Keep(std::uint64_t nAt, const std::uint8_t* pData, std::uint64_t nBytes);
    void PutPending(const std::uint8_t* pData, std::uint64_t nBytes);
    std::uint32_t TakePending(std::uint8_t* pOut, std::uint32_t nMax);
    void NoteCut(WAVEHDR* pwh);
    WAVEHDR* PopHead();

    const std::uint32_t m_nFrameBytes;
    const std::uint64_t m_nBytesPerSecond;
    const std::uint8_t m_nSilence;
    const DONE_FN m_pfnDone;
    void* const m_pContext;

    std::uint64_t m_nPosition{0}; // bytes rendered so far
    // Queued buffers, linked through lpNext; each one's start position is in reserved.
    WAVEHDR* m_pHead{nullptr};
    WAVEHDR* m_pTail{nullptr};
    // The clock of the queued run: where its first buffer starts, and when it was written.
    std::uint64_t m_nRunStart{0};
    CSteady::time_point m_runWritten{};
    // The last cut: where it fell, and when.
    bool m_bCut{false};
    std::uint64_t m_nCutAt{0};
    CSteady::time_point m_cutTime{};
    // Cut sound still to play, from m_nPosition on: a ring of bytes.
    std::unique_ptr<std::uint8_t[]> m_pPending;
    std::uint64_t m_nPendingCapacity{0};
    std::uint64_t m_nPendingFirst{0};
    std::uint64_t m_nPendingBytes{0};
    std::array<WAVEHDR*, MAX_PENDING_CUTS> m_cuts{};
    int m_nCuts{0};
};
