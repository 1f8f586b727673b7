// One stream's time line; see PlayTimeline.h.
#include "platform/drivers/sdl_audio/PlayTimeline.h"

#include "platform/audio/WaveOutRules.h"

#ifdef TONQUIL_AUDIO_PROBE
#include "platform/drivers/sdl_audio/BufferStartProbe.h"
#endif

#include <algorithm>
#include <cstring>
#include <new>

CPlayTimeline::CPlayTimeline(const WAVEFORMATEX& wfx, DONE_FN pfnDone, void* pContext)
    : m_nFrameBytes(FrameBytes(wfx)), m_nBytesPerSecond(std::uint64_t{wfx.nSamplesPerSec} * m_nFrameBytes),
      m_nSilence(wfx.wBitsPerSample == 8 ? 0x80 : 0), m_pfnDone(pfnDone), m_pContext(pContext) {
    // BytesIn gives whole frames, so the ring's capacity is a multiple of the frame size; it needs
    // the frame size and byte rate set above.
    const std::uint64_t nCapacity = BytesIn(std::chrono::duration_cast<CSteady::duration>(PENDING_CAPACITY));
    // Without room for it, cut sound a late server has not had is dropped, as a reset
    // of a stream in time drops it.
    m_pPending.reset(new (std::nothrow) std::uint8_t[nCapacity]);
    m_nPendingCapacity = m_pPending ? nCapacity : 0;
}

void CPlayTimeline::Enqueue(WAVEHDR* pwh, CSteady::time_point now) {
    std::uint64_t nStart = 0;
    if (m_pTail) {
        nStart = m_pTail->reserved + PlayableBytes(m_pTail);
    } else {
        // With nothing queued, the earliest free place is after the cut sound still pending, or
        // the current position if there is none.
        nStart = EndOfPending();
        if (m_bCut) {
            const CSteady::duration gap = std::min<CSteady::duration>(now - m_cutTime, MAX_KEPT_GAP);
            // At 8000 bytes a second, a cut at 8000 followed by a write 30 ms later gives 8000 +
            // 240 = 8240. If the server has already rendered up to 9000, max picks 9000, so a
            // start never lies in the past.
            nStart = std::max(nStart, m_nCutAt + BytesIn(gap));
        }
        // Set for the first buffer of a run alone: CutAll measures elapsed time from this pair,
        // and later buffers follow back to back.
        m_nRunStart = nStart;
        m_runWritten = now;
    }
    pwh->dwFlags = (pwh->dwFlags & ~WHDR_DONE) | WHDR_INQUEUE;
    pwh->lpNext = nullptr;
    pwh->reserved = static_cast<DWORD_PTR>(nStart);
    if (m_pTail)
        m_pTail->lpNext = pwh;
    else
        m_pHead = pwh;
    m_pTail = pwh;
}

void CPlayTimeline::CutAll(CSteady::time_point now) {
    if (!m_pHead) return;
    // At 8000 bytes a second, a run started at 0 and cut after 50 ms ends at 400. With 100 bytes
    // rendered of an 800-byte buffer, nFrom is 100 and nTo is 400, so 300 bytes are kept. Had 600
    // been rendered, nTo would be below nFrom and nothing is kept.
    const std::uint64_t nCut = m_nRunStart + BytesIn(now - m_runWritten);
    while (m_pHead) {
        const std::uint64_t nStart = m_pHead->reserved;
        const std::uint64_t nFrom = std::max(nStart, m_nPosition);
        const std::uint64_t nTo = std::min(nStart + PlayableBytes(m_pHead), nCut);
        if (nTo > nFrom)
            Keep(nFrom, reinterpret_cast<const std::uint8_t*>(m_pHead->lpData) + (nFrom - nStart),
                 nTo - nFrom);
        NoteCut(PopHead());
    }
    // Where the clock put the cut, even where the server already had more: the gap to
    // the next write runs from there, so a server in time plays that write at once.
    m_bCut = true;
    m_nCutAt = nCut;
    m_cutTime = now;
}

void CPlayTimeline::Render(std::uint8_t* pOut, std::uint32_t nLen) {
    // Cut buffers were finished before anything rendered now, so their notices go out ahead of
    // those for buffers that play out below.
    for (int i = 0; i < m_nCuts; ++i)
        m_pfnDone(m_pContext, m_cuts[i]);
    m_nCuts = 0;
    std::uint32_t nFilled = 0;
    while (nFilled < nLen) {
        const std::uint32_t nRoom = nLen - nFilled;
        std::uint32_t nPut = 0;
        // Pending sound begins at m_nPosition and queued buffers start at or after its end, so it
        // has to be drained first.
        if (m_nPendingBytes > 0) {
            nPut = TakePending(pOut + nFilled, nRoom);
        } else if (!m_pHead) {
            // Silence moves the position as well, so a buffer written later starts where the
            // stream then stands.
            nPut = nRoom;
            std::memset(pOut + nFilled, m_nSilence, nPut);
        } else if (m_nPosition < m_pHead->reserved) {
            nPut =
                static_cast<std::uint32_t>(std::min<std::uint64_t>(m_pHead->reserved - m_nPosition, nRoom));
            std::memset(pOut + nFilled, m_nSilence, nPut);
        } else {
            const std::uint64_t nOffset = m_nPosition - m_pHead->reserved;
            const std::uint64_t nLength = PlayableBytes(m_pHead);
#ifdef TONQUIL_AUDIO_PROBE
            if (nOffset == 0) OnBufferStartProbe(m_pHead);
#endif
            nPut = static_cast<std::uint32_t>(std::min<std::uint64_t>(nLength - nOffset, nRoom));
            std::memcpy(pOut + nFilled, m_pHead->lpData + nOffset, nPut);
            // The position moves before the callback, which thus finds the time line already past
            // this buffer; continue skips the shared advance below, which would count nPut twice.
            // A buffer shorter than one frame has nLength 0 and is done here without output.
            if (nOffset + nPut >= nLength) {
                m_nPosition += nPut;
                nFilled += nPut;
                m_pfnDone(m_pContext, PopHead());
                continue;
            }
        }
        m_nPosition += nPut;
        nFilled += nPut;
    }
}

// Collects the buffers without calling the done callback, leaving the reporting to the caller.
// Forgetting the cut keeps a later write from being placed by it.
void CPlayTimeline::Retire(std::vector<DONE_BUFFER>& done) {
    for (int i = 0; i < m_nCuts; ++i)
        done.push_back({m_cuts[i], false});
    m_nCuts = 0;
    while (m_pHead)
        done.push_back({PopHead(), true});
    m_nPendingBytes = 0;
    m_bCut = false;
}

std::uint64_t CPlayTimeline::BytesIn(CSteady::duration span) const {
    if (span <= CSteady::duration::zero()) return 0;
    constexpr std::uint64_t NS_PER_SECOND = 1'000'000'000u;
    const auto nNs =
        static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(span).count());
    const std::uint64_t nRate = m_nBytesPerSecond / m_nFrameBytes;
    // Whole seconds and the remainder are scaled separately so that a long span does not overflow
    // the product with nanoseconds. At 44100 frames a second, 1.5 s gives 44100 + 22050 = 66150
    // frames; with 2-byte frames that is 132300 bytes.
    const std::uint64_t nFrames = nNs / NS_PER_SECOND * nRate + nNs % NS_PER_SECOND * nRate / NS_PER_SECOND;
    return nFrames * m_nFrameBytes;
}

// A buffer's whole frames; a trailing partial frame is never sent.
std::uint64_t CPlayTimeline::PlayableBytes(const WAVEHDR* pwh) const {
    return pwh->dwBufferLength - pwh->dwBufferLength % m_nFrameBytes;
}

// Puts nBytes of a cut buffer, meant to sound from position nAt on, after the pending
// sound, with silence up to nAt; what finds no room is dropped.
void CPlayTimeline::Keep(std::uint64_t nAt, const std::uint8_t* pData, std::uint64_t nBytes) {
    static constexpr std::uint8_t SILENCE_CHUNK[256] = {};
    // Does not wrap below zero: CutAll passes positions in rising order, none before the end of
    // the pending sound.
    std::uint64_t nGap = nAt - EndOfPending();
    while (nGap > 0 && m_nPendingBytes < m_nPendingCapacity) {
        const std::uint64_t nPut = std::min<std::uint64_t>(nGap, sizeof SILENCE_CHUNK);
        if (m_nSilence == 0) {
            PutPending(SILENCE_CHUNK, nPut);
        } else {
            std::uint8_t chunk[sizeof SILENCE_CHUNK];
            std::memset(chunk, m_nSilence, sizeof chunk);
            PutPending(chunk, nPut);
        }
        nGap -= nPut;
    }
    PutPending(pData, nBytes);
}

void CPlayTimeline::PutPending(const std::uint8_t* pData, std::uint64_t nBytes) {
    // Limits to the free room first and rounds to whole frames after, since the room may end
    // inside a frame. With no store both capacity and count are 0, so the loop and its modulo are
    // never reached.
    nBytes = std::min(nBytes, m_nPendingCapacity - m_nPendingBytes);
    nBytes -= nBytes % m_nFrameBytes;
    while (nBytes > 0) {
        const std::uint64_t nAt = (m_nPendingFirst + m_nPendingBytes) % m_nPendingCapacity;
        // With capacity 32000, first byte at 31000 and 500 pending, 800 new bytes go in as 500 at
        // 31500 and 300 at 0.
        const std::uint64_t nPut = std::min(nBytes, m_nPendingCapacity - nAt);
        std::memcpy(m_pPending.get() + nAt, pData, nPut);
        m_nPendingBytes += nPut;
        pData += nPut;
        nBytes -= nPut;
    }
}

// Needs pending bytes, as Render checks. Takes one contiguous piece, up to the ring's end;
// Render's loop comes back for the wrapped rest and advances m_nPosition itself.
std::uint32_t CPlayTimeline::TakePending(std::uint8_t* pOut, std::uint32_t nMax) {
    const std::uint64_t nTake =
        std::min<std::uint64_t>({m_nPendingBytes, nMax, m_nPendingCapacity - m_nPendingFirst});
    std::memcpy(pOut, m_pPending.get() + m_nPendingFirst, nTake);
    m_nPendingFirst = (m_nPendingFirst + nTake) % m_nPendingCapacity;
    m_nPendingBytes -= nTake;
    return static_cast<std::uint32_t>(nTake);
}

// Each write of a buffer gets its WOM_DONE, so a buffer written and cut again before the
// next Render is listed twice.
void CPlayTimeline::NoteCut(WAVEHDR* pwh) {
    // A full list makes this buffer's notice go out at once, ahead of those still waiting for
    // Render.
    if (m_nCuts == MAX_PENDING_CUTS) {
        m_pfnDone(m_pContext, pwh);
        return;
    }
    m_cuts[m_nCuts++] = pwh;
}

// The queue must not be empty. The header is fully unlinked and marked done before it is returned,
// so the callback receives one the time line no longer uses.
WAVEHDR* CPlayTimeline::PopHead() {
    WAVEHDR* pwh = m_pHead;
    m_pHead = pwh->lpNext;
    if (!m_pHead) m_pTail = nullptr;
    pwh->lpNext = nullptr;
    pwh->reserved = 0;
    pwh->dwFlags = (pwh->dwFlags & ~WHDR_INQUEUE) | WHDR_DONE;
    return pwh;
}
