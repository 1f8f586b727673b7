// Prints where the keypad's buttons are, in the window's client pixels, so the end-to-end
// test can click them on a real X server:
//
//     keypad-layout [--dpi DPI] [KEYS SCREENSHOT.png]
//     key 1 24 60                  one line per key: its centre
//     command 1013 101 13          one per command-bar button: its centre
//     display 5 31 128 50          the display: left, top, right, bottom
//     bar 26                       the command bar's bottom edge
//
// With KEYS it also taps them and writes a screenshot of the keypad afterwards. DPI (96
// unless given) is the screen's density, as the real program reads it from the desktop.
// The keypad is laid out headless by the same window system, fonts and template as the
// program itself uses, so the centres and pixels are those of the real window.
#include "dialer/TonquilDialog.h"
#include "platform/drivers/fake_audio/FakeWaveOut.h"
#include "platform/drivers/headless/HeadlessDisplay.h"
#include "platform/drivers/virtual_clock/VirtualClock.h"
#include "platform/window/ControlMessages.h"
#include "res/Resource.h"
#include "tests/support/KeypadKeys.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr UINT COMMANDS[] = {ID_ABOUT, IDC_CLEAR, ID_SLOW_REPLAY, IDC_REPLAY, ID_FAST_REPLAY};

POINT Centre(const RECT& rc) { return {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2}; }

// The keypad's controls and command-bar buttons, printed while the dialog is up.
class CLayoutDialog final : public CTonquilDialog {
public:
    void Print() {
        for (const KEYPAD_KEY& key : KEYPAD) {
            const POINT pt = Centre(GetDlgItem(static_cast<int>(key.nId))->GetWindowRect());
            std::printf("key %c %d %d\n", key.key, int(pt.x), int(pt.y));
        }
        CCommandBar* pBar = GetCommandBar();
        const RECT rcBar = pBar->GetWindowRect();
        for (UINT nID : COMMANDS) {
            RECT rc{};
            if (!pBar->SendMessage(TB_GETRECT, nID, reinterpret_cast<LPARAM>(&rc))) continue;
            const POINT pt = Centre(rc);
            std::printf("command %u %d %d\n", nID, int(rcBar.left + pt.x), int(rcBar.top + pt.y));
        }
        std::printf("bar %d\n", int(rcBar.bottom));
        const RECT rcDisplay = GetDlgItem(IDC_DISPLAY)->GetWindowRect();
        std::printf("display %d %d %d %d\n", int(rcDisplay.left), int(rcDisplay.top), int(rcDisplay.right),
                    int(rcDisplay.bottom));
    }
};

} // namespace

int main(int argc, char** argv) {
    const char* pProgram = argv[0];
    int nDpi = DISPLAY_SCALE::BASE_DPI;
    if (argc >= 3 && std::strcmp(argv[1], "--dpi") == 0) {
        nDpi = std::atoi(argv[2]);
        argc -= 2;
        argv += 2;
    }
    if ((argc != 1 && argc != 3) || nDpi < DISPLAY_SCALE::BASE_DPI || nDpi > DISPLAY_SCALE::MAX_DPI) {
        std::fprintf(stderr, "usage: %s [--dpi DPI] [KEYS SCREENSHOT.png]\n", pProgram);
        return 2;
    }
    for (const char* p = argc == 3 ? argv[1] : ""; *p; ++p) {
        if (static_cast<int>(KeypadID(*p)) != 0) continue;
        std::fprintf(stderr, "%s: '%c' is not a key\n", pProgram, *p);
        return 2;
    }

    CVirtualClock clock;
    CScopedClock clockScope(clock);
    bool bSaved = true;
    CHeadlessDisplay display(DISPLAY_SCALE::ForDpi(nDpi));
    CScopedDisplayDriver displayScope(display.Driver());
    CFakeWaveOut audio;
    CScopedWaveOutDriver audioScope(audio);

    {
        CLayoutDialog dlg;
        display.Call([&dlg] { dlg.Print(); });
        if (argc == 3) {
            for (const char* p = argv[1]; *p; ++p)
                display.Click(static_cast<int>(KeypadID(*p)));
            display.Call([&] { bSaved = display.SaveScreenshot(argv[2], dlg.GetSafeHwnd()); });
        }
        display.Close();
        dlg.DoModal();
    }
    return bSaved ? 0 : 1;
}
