// The whole program, headless: the application object, the keypad and the about box,
// driven by a script of taps under the virtual clock, with the recording audio fake and
// the recording process start. Run under valgrind to show that a full session leaves
// nothing behind.
//
// Exit status: the framework main's (0), or 1 when the session did not show what a
// person would have seen.
#include "app/TonquilApp.h"
#include "platform/drivers/fake_audio/FakeWaveOut.h"
#include "platform/drivers/headless/HeadlessDisplay.h"
#include "platform/drivers/recording_process/RecordingProcessDriver.h"
#include "platform/drivers/virtual_clock/VirtualClock.h"
#include "res/Resource.h"

#include <cstdio>
#include <string>

namespace {

std::string Narrow(const CString& str) {
    std::string out;
    for (char16_t ch : str.Str())
        out += static_cast<char>(ch);
    return out;
}

std::string MainDisplayText() {
    CWnd* pMain = GetApp()->m_pMainWnd;
    return pMain ? Narrow(pMain->GetDlgItem(IDC_DISPLAY)->GetWindowText()) : std::string();
}

} // namespace

int main() {
    CVirtualClock clock;
    CScopedClock clockScope(clock);
    CHeadlessDisplay display;
    CScopedDisplayDriver displayScope(display.Driver());
    CFakeWaveOut audio;
    CScopedWaveOutDriver audioScope(audio);
    CRecordingProcessDriver process;
    CScopedProcessDriver processScope(process);

    std::string afterReplays, afterClear;
    int nStatus = 0;
    {
        CTonquilApp app;
        for (int nID : {IDC_KEY_1, IDC_KEY_2, IDC_KEY_3, IDC_KEY_POUND})
            display.Click(nID);
        display.Wait(200); // the tone engine starts
        display.ClickCommandBar(ID_SLOW_REPLAY);
        display.ClickCommandBar(IDC_REPLAY);
        display.ClickCommandBar(ID_FAST_REPLAY);
        display.Call([&] { afterReplays = MainDisplayText(); });
        display.ClickCommandBar(ID_ABOUT);
        display.Close(); // the about box
        display.Key(VK_F1);
        display.ClickCommandBar(IDC_CLEAR);
        display.Click(IDC_KEY_D);
        display.Call([&] { afterClear = MainDisplayText(); });
        display.Close();

        TCHAR szCmdLine[] = u"";
        nStatus = FrameworkMain(nullptr, nullptr, szCmdLine, SW_SHOW);
    }

    bool bOk = true;
    auto check = [&](bool bCondition, const char* pszWhat) {
        if (!bCondition) std::fprintf(stderr, "headless run: %s\n", pszWhat);
        bOk = bOk && bCondition;
    };
    check(afterReplays == "123#", "the replays changed the sequence");
    check(afterClear == "D", "Clear Display and the next tap did not start a new sequence");
    check(audio.Calls(WAVEOUT_CALL_KIND::Write).size() >= 12, "the replays did not play every key");
    check(audio.OpenDeviceCount() == 0, "the audio device was left open");
    check(process.Starts().size() == 1, "the help request did not start the viewer");
    return bOk ? nStatus : 1;
}
