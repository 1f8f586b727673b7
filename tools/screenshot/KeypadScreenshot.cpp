// Draws the keypad in the middle of a replay, for the README and the software centres:
//
//     tonquil-screenshot OUT.png
//
// A person's session, headless: the keys typed, a moment for the last one to come up,
// Ctrl+R; the picture is taken while the fourth key sounds. The headless driver draws
// with the same window system, fonts and templates as the program's window, so these are
// the pixels a person sees. The clock is virtual and the audio a recording fake: the
// replay takes no time and makes no sound.
#include "dialer/TonquilDialog.h"
#include "platform/drivers/fake_audio/FakeWaveOut.h"
#include "platform/drivers/headless/HeadlessDisplay.h"
#include "platform/drivers/virtual_clock/VirtualClock.h"
#include "res/Resource.h"

#include <cstdio>
#include <functional>
#include <string>

namespace {

constexpr char16_t KEYS[] = u"0301234567";
// What the display shows while the fourth key sounds.
constexpr char16_t MID_REPLAY[] = u"030[1]234567";
// Long enough for a key pressed from the keyboard to come up again.
constexpr DWORD SETTLE_MS = 500;

// The virtual clock, told of every sleep before it passes: a replay sleeps through each
// tone with its mark on the display.
class CWatchedClock final : public CClock {
public:
    explicit CWatchedClock(std::function<void()> onSleep) : m_onSleep(std::move(onSleep)) {}

    std::uint64_t NowMs() override { return m_clock.NowMs(); }
    void SleepMs(DWORD nMs) override {
        m_onSleep();
        m_clock.SleepMs(nMs);
    }
    bool IsVirtual() const override { return true; }
    void AdvanceTo(std::uint64_t nMs) override { m_clock.AdvanceTo(nMs); }

private:
    CVirtualClock m_clock;
    std::function<void()> m_onSleep;
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tonquil-screenshot OUT.png\n");
        return 2;
    }
    CHeadlessDisplay display;
    CScopedDisplayDriver displayScope(display.Driver());
    CFakeWaveOut audio;
    CScopedWaveOutDriver audioScope(audio);
    // The clock is installed before the dialog and goes after it: the dialog's tone player
    // still sleeps on it as it closes its device.
    CTonquilDialog* pDlg = nullptr;
    bool bSaved = false;
    CWatchedClock clock([&] {
        if (bSaved || !pDlg || !pDlg->GetSafeHwnd() ||
            pDlg->GetDlgItem(IDC_DISPLAY)->GetWindowText().Str() != MID_REPLAY)
            return;
        bSaved = display.SaveScreenshot(argv[1], pDlg->GetSafeHwnd());
    });
    CScopedClock clockScope(clock);
    CTonquilDialog dlg;
    pDlg = &dlg;

    display.Wait(SETTLE_MS); // the tone engine starts
    display.Type(KEYS);
    display.Wait(SETTLE_MS);
    display.Chord(FCONTROL, 'R');
    display.Close();
    dlg.DoModal();
    if (!bSaved) {
        std::fprintf(stderr, "tonquil-screenshot: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
