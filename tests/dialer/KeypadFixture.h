// The keypad under test: the whole modal dialog, headless, under the virtual clock, with
// the recording audio fake as its device and the recording process start.
//
// A test queues a script of taps on Display(), runs the dialog, and reads back what
// the display painted (with the virtual time of each paint) and every audio call.
#pragma once

#include "dialer/TonquilDialog.h"
#include "platform/drivers/fake_audio/FakeWaveOut.h"
#include "platform/drivers/headless/HeadlessDisplay.h"
#include "platform/drivers/recording_process/RecordingProcessDriver.h"
#include "platform/drivers/virtual_clock/VirtualClock.h"
#include "res/Resource.h"
#include "tests/support/KeypadKeys.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

// One paint of the display: when, and the text it showed, as plain ASCII for messages.
struct DISPLAY_STEP {
    std::uint64_t nTimeMs{0};
    std::string text;
    bool operator==(const DISPLAY_STEP&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const DISPLAY_STEP& step) {
    return os << "\"" << step.text << "\"@" << step.nTimeMs;
}

inline std::string Narrow(const CString& str) {
    std::string out;
    for (char16_t ch : str.Str())
        out += static_cast<char>(ch);
    return out;
}

// The command identifier of each key character.
inline int KeyID(char key) {
    const UINT nId = KeypadID(key);
    if (nId == 0) ADD_FAILURE() << "not a key: " << key;
    return static_cast<int>(nId);
}

class CKeypadTest : public ::testing::Test {
protected:
    // The tone engine starts this long after the dialog opens.
    static constexpr DWORD START_MS = 100;

    CHeadlessDisplay& Display() { return m_display; }
    CFakeWaveOut& Audio() { return m_audio; }

    // Script helpers: taps of the keys of a sequence, and the tone engine's start.
    void Tap(const std::string& keys) {
        for (char key : keys)
            m_display.Click(KeyID(key));
    }
    // Ends just past the start timer's expiry, so the timer has fired before the next step
    // (a step due at the very same time may be taken first).
    void WaitForStart() { m_display.Wait(START_MS + 1); }

    // Runs the keypad until the script has run out (the driver then closes it).
    void Run() {
        CTonquilDialog dlg;
        m_pDialog = &dlg;
        dlg.DoModal();
        m_pDialog = nullptr;
    }

    // For Call steps: the dialog while it runs, and its display's current text.
    CTonquilDialog& Dialog() { return *m_pDialog; }
    std::string DisplayText() { return Narrow(m_pDialog->GetDlgItem(IDC_DISPLAY)->GetWindowText()); }
    // A Call step that records the display's text at that point of the script.
    void ReadDisplay(std::string& text) {
        m_display.Call([this, &text] { text = DisplayText(); });
    }
    // A Call step that records the virtual time at that point of the script.
    void ReadClock(std::uint64_t& nTimeMs) {
        m_display.Call([this, &nTimeMs] { nTimeMs = m_clock.NowMs(); });
    }

    // Every paint of the display, oldest first.
    std::vector<DISPLAY_STEP> DisplayPaints() const {
        std::vector<DISPLAY_STEP> steps;
        for (const PAINT_RECORD& paint : m_display.PaintsOf(IDC_DISPLAY))
            steps.push_back({paint.nTimeMs, Narrow(paint.strText)});
        return steps;
    }

    CVirtualClock m_clock;
    CHeadlessDisplay m_display;
    CFakeWaveOut m_audio;
    CRecordingProcessDriver m_process;
    // Installed for the life of each test, after the drivers they name and gone before them.
    CScopedClock m_clockScope{m_clock};
    CScopedDisplayDriver m_displayScope{m_display.Driver()};
    CScopedWaveOutDriver m_audioScope{m_audio};
    CScopedProcessDriver m_processScope{m_process};
    CTonquilDialog* m_pDialog{nullptr};
};
