// The headless driver: a memory display whose input comes from a script.
//
// The script is read only when the message loop asks for input, that is when its queue
// is empty, so a step waits behind a long handler as a person's tap does (unless the test
// lets it run on while the handler sleeps, as a person's input reaches the real drivers). Each step turns
// into input events when it is reached, against the window that is active then. A Wait
// step holds the script until its time has passed, letting the loop run timers up to it.
#include "platform/drivers/headless/HeadlessDisplay.h"

#include "platform/base/Clock.h"
#include "platform/drivers/surface/MemoryDisplay.h"
#include "platform/window/ControlMessages.h"
#include "platform/window/Rect.h"
#include "platform/window/WindowSystem.h"

#include <deque>
#include <map>
#include <optional>

namespace {

enum class STEP_KIND { Click, ClickCommandBar, ClickAt, Hover, Wheel, Key, Text, Wait, Close, Call };

struct SCRIPT_STEP {
    STEP_KIND kind{STEP_KIND::Call};
    int nValue{0}; // control or command identifier, virtual key, wheel notches, or milliseconds
    int x{0}, y{0};
    BYTE fModifiers{0}; // FSHIFT, FCONTROL, FALT held with a key
    std::function<void()> fn;
    std::u16string text;
};

POINT CentreOf(const RECT& rc) { return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2}; }

class CHeadlessDriver final : public CMemoryDisplay {
public:
    // The keyboard goes where a bare X server sends it: to the surface last shown or
    // activated, and nowhere once that one is destroyed.
    void ShowSurface(SURFACE_ID id) override {
        CMemoryDisplay::ShowSurface(id);
        m_keyboard = id;
    }
    void DestroySurface(SURFACE_ID id) override {
        if (m_keyboard == id) m_keyboard = 0;
        m_owners.erase(id);
        CMemoryDisplay::DestroySurface(id);
    }
    void SetSurfaceOwner(SURFACE_ID id, SURFACE_ID owner) override { m_owners[id] = owner; }
    void ActivateSurface(SURFACE_ID id) override { m_keyboard = id; }
    std::optional<INPUT_EVENT> WaitInput(std::uint64_t nDeadlineMs) override;
    std::optional<INPUT_EVENT> WaitInputWhileBusy(std::uint64_t nDeadlineMs) override;
    void OnWindowPainted(HWND hWnd, int nCtrlID, std::u16string_view text) override {
        m_paints.push_back(PAINT_RECORD{GetClock().NowMs(), hWnd, nCtrlID, CString(text)});
    }

    std::u16string GetClipboardText(std::size_t nMaxUnits) override {
        return m_strClipboard.substr(0, nMaxUnits);
    }
    void SetClipboardText(std::u16string_view text) override { m_strClipboard = text; }

    std::deque<SCRIPT_STEP> m_script;
    std::vector<PAINT_RECORD> m_paints;
    std::u16string m_strClipboard;
    SURFACE_ID m_keyboard{0};
    std::map<SURFACE_ID, SURFACE_ID> m_owners; // modal surface to its owner
    bool m_bScriptWhileBusy{false};

private:
    void TakeStep(std::uint64_t nDeadlineMs);
    void Tap(SURFACE_ID surface, std::optional<POINT> pt);
    std::optional<POINT> ControlCentre(HWND hTop, int nCtrlID) const;
    std::optional<POINT> CommandCentre(HWND hTop, int nCommandID) const;

    std::deque<INPUT_EVENT> m_pending;
    std::optional<std::uint64_t> m_nWaitUntilMs;
};

// One step per call: its events if it made any, else nullopt so the loop looks at its
// queue and timers again (a call may have posted or set one; a wait let time pass).
std::optional<INPUT_EVENT> CHeadlessDriver::WaitInput(std::uint64_t nDeadlineMs) {
    if (m_pending.empty()) TakeStep(nDeadlineMs);
    if (m_pending.empty()) return std::nullopt;
    INPUT_EVENT event = m_pending.front();
    m_pending.pop_front();
    return event;
}

// Unless the test lets the script run on while a handler sleeps, the sleep only lets its
// time pass and the steps wait behind the handler. When it runs on, steps are taken up
// to the sleep's end (a Wait no further than that); its end, and a script that has run
// out, leave the rest of the sleep to the clock.
std::optional<INPUT_EVENT> CHeadlessDriver::WaitInputWhileBusy(std::uint64_t nDeadlineMs) {
    if (m_bScriptWhileBusy) {
        while (m_pending.empty() && !m_script.empty() && GetClock().NowMs() < nDeadlineMs)
            TakeStep(nDeadlineMs);
        if (!m_pending.empty()) {
            INPUT_EVENT event = m_pending.front();
            m_pending.pop_front();
            return event;
        }
    }
    return CMemoryDisplay::WaitInputWhileBusy(nDeadlineMs);
}

void CHeadlessDriver::TakeStep(std::uint64_t nDeadlineMs) {
    CWindowSystem& windows = GetWindowSystem();
    HWND hTop = windows.ActiveWindow();
    const WINDOW_RECORD* pTop = windows.Find(hTop);
    const SURFACE_ID surface = pTop ? pTop->surface : 0;
    if (m_script.empty()) {
        // Out of script while a modal loop waits: close its window so the test ends.
        if (pTop) m_pending.push_back(INPUT_EVENT{INPUT_KIND::Close, surface});
        return;
    }
    SCRIPT_STEP step = m_script.front();
    if (step.kind == STEP_KIND::Wait) {
        // Time passes up to the next timer, or to the end of the wait.
        if (!m_nWaitUntilMs) m_nWaitUntilMs = GetClock().NowMs() + static_cast<std::uint64_t>(step.nValue);
        if (nDeadlineMs < *m_nWaitUntilMs) {
            GetClock().AdvanceTo(nDeadlineMs);
            return;
        }
        GetClock().AdvanceTo(*m_nWaitUntilMs);
        m_nWaitUntilMs.reset();
    }
    m_script.pop_front();
    switch (step.kind) {
    case STEP_KIND::Click:
        Tap(surface, ControlCentre(hTop, step.nValue));
        return;
    case STEP_KIND::ClickCommandBar:
        Tap(surface, CommandCentre(hTop, step.nValue));
        return;
    case STEP_KIND::ClickAt:
        Tap(surface, POINT{step.x, step.y});
        return;
    case STEP_KIND::Hover:
        m_pending.push_back(INPUT_EVENT{INPUT_KIND::MouseMove, surface, step.x, step.y});
        return;
    case STEP_KIND::Wheel: {
        INPUT_EVENT wheel{INPUT_KIND::Wheel, surface};
        wheel.nWheelDelta = step.nValue * WHEEL_DELTA;
        m_pending.push_back(wheel);
        return;
    }
    case STEP_KIND::Key:
        m_pending.push_back(INPUT_EVENT{INPUT_KIND::KeyDown, m_keyboard, 0, 0, UINT(step.nValue),
                                        (step.fModifiers & FSHIFT) != 0, (step.fModifiers & FCONTROL) != 0,
                                        (step.fModifiers & FALT) != 0});
        return;
    case STEP_KIND::Text:
        m_pending.push_back(
            INPUT_EVENT{INPUT_KIND::Text, m_keyboard, 0, 0, 0, false, false, false, step.text});
        return;
    case STEP_KIND::Close:
        m_pending.push_back(INPUT_EVENT{INPUT_KIND::Close, surface});
        return;
    case STEP_KIND::Call:
        step.fn();
        return;
    case STEP_KIND::Wait:
        return;
    }
}

void CHeadlessDriver::Tap(SURFACE_ID surface, std::optional<POINT> pt) {
    if (!pt) return;
    m_pending.push_back(INPUT_EVENT{INPUT_KIND::MouseMove, surface, pt->x, pt->y});
    m_pending.push_back(INPUT_EVENT{INPUT_KIND::MouseDown, surface, pt->x, pt->y});
    m_pending.push_back(INPUT_EVENT{INPUT_KIND::MouseUp, surface, pt->x, pt->y});
}

std::optional<POINT> CHeadlessDriver::ControlCentre(HWND hTop, int nCtrlID) const {
    const WINDOW_RECORD* pControl = GetWindowSystem().Find(GetWindowSystem().ChildByID(hTop, nCtrlID));
    if (!pControl) return std::nullopt;
    return CentreOf(pControl->rect);
}

std::optional<POINT> CHeadlessDriver::CommandCentre(HWND hTop, int nCommandID) const {
    CWindowSystem& windows = GetWindowSystem();
    HWND hBar = windows.ChildOfClass(hTop, WINDOW_CLASS::CommandBar);
    const WINDOW_RECORD* pBar = windows.Find(hBar);
    RECT rc{};
    if (!pBar || !windows.Send(hBar, TB_GETRECT, WPARAM(nCommandID), reinterpret_cast<LPARAM>(&rc)))
        return std::nullopt;
    return CentreOf(OffsetRect(rc, pBar->rect.left, pBar->rect.top));
}

} // namespace

struct CHeadlessDisplay::CImpl {
    CHeadlessDriver driver;

    void Add(STEP_KIND kind, int nValue = 0, int x = 0, int y = 0, BYTE fModifiers = 0,
             std::function<void()> fn = nullptr, std::u16string text = {}) {
        driver.m_script.push_back(
            SCRIPT_STEP{kind, nValue, x, y, fModifiers, std::move(fn), std::move(text)});
    }
};

CHeadlessDisplay::CHeadlessDisplay(const DISPLAY_SCALE& scale) : m_pImpl(std::make_unique<CImpl>()) {
    m_pImpl->driver.SetScale(scale);
}

CHeadlessDisplay::~CHeadlessDisplay() = default;

void CHeadlessDisplay::Click(int nCtrlID) { m_pImpl->Add(STEP_KIND::Click, nCtrlID); }
void CHeadlessDisplay::ClickCommandBar(int nCommandID) {
    m_pImpl->Add(STEP_KIND::ClickCommandBar, nCommandID);
}
void CHeadlessDisplay::ClickAt(int x, int y) { m_pImpl->Add(STEP_KIND::ClickAt, 0, x, y); }
void CHeadlessDisplay::Hover(int x, int y) { m_pImpl->Add(STEP_KIND::Hover, 0, x, y); }
void CHeadlessDisplay::Wheel(int nNotches) { m_pImpl->Add(STEP_KIND::Wheel, nNotches); }
void CHeadlessDisplay::Key(UINT nVirtKey, bool bShift) { Chord(bShift ? FSHIFT : 0, nVirtKey); }
void CHeadlessDisplay::Chord(BYTE fModifiers, UINT nVirtKey) {
    m_pImpl->Add(STEP_KIND::Key, static_cast<int>(nVirtKey), 0, 0, fModifiers);
}
void CHeadlessDisplay::Type(std::u16string_view text) {
    m_pImpl->Add(STEP_KIND::Text, 0, 0, 0, 0, nullptr, std::u16string(text));
}
void CHeadlessDisplay::Wait(DWORD nMs) { m_pImpl->Add(STEP_KIND::Wait, static_cast<int>(nMs)); }
void CHeadlessDisplay::Close() { m_pImpl->Add(STEP_KIND::Close); }
void CHeadlessDisplay::Call(std::function<void()> fn) {
    m_pImpl->Add(STEP_KIND::Call, 0, 0, 0, 0, std::move(fn));
}
void CHeadlessDisplay::RunScriptWhileBusy() { m_pImpl->driver.m_bScriptWhileBusy = true; }

void CHeadlessDisplay::SetClipboardText(std::u16string text) {
    m_pImpl->driver.m_strClipboard = std::move(text);
}
const std::u16string& CHeadlessDisplay::ClipboardText() const { return m_pImpl->driver.m_strClipboard; }

const std::vector<PAINT_RECORD>& CHeadlessDisplay::Paints() const { return m_pImpl->driver.m_paints; }

std::vector<PAINT_RECORD> CHeadlessDisplay::PaintsOf(int nCtrlID) const {
    std::vector<PAINT_RECORD> paints;
    for (const PAINT_RECORD& paint : m_pImpl->driver.m_paints)
        if (paint.nCtrlID == nCtrlID) paints.push_back(paint);
    return paints;
}

void CHeadlessDisplay::ClearPaints() { m_pImpl->driver.m_paints.clear(); }

bool CHeadlessDisplay::SaveScreenshot(const std::string& path, HWND hWnd) const {
    CWindowSystem& windows = GetWindowSystem();
    const WINDOW_RECORD* pTop = hWnd ? windows.TopLevelOf(hWnd) : windows.Find(windows.ActiveWindow());
    return pTop && m_pImpl->driver.SavePng(pTop->surface, path);
}

HWND CHeadlessDisplay::KeyboardWindow() const {
    return GetWindowSystem().TopLevelBySurface(m_pImpl->driver.m_keyboard);
}

HWND CHeadlessDisplay::OwnerWindow(HWND hWnd) const {
    CWindowSystem& windows = GetWindowSystem();
    const WINDOW_RECORD* pTop = windows.TopLevelOf(hWnd);
    if (!pTop) return nullptr;
    const auto it = m_pImpl->driver.m_owners.find(pTop->surface);
    return it == m_pImpl->driver.m_owners.end() ? nullptr : windows.TopLevelBySurface(it->second);
}

CDisplayDriver& CHeadlessDisplay::Driver() { return m_pImpl->driver; }
