// Timers under the virtual clock: periods, killing, and a killed timer's queued message.
#include "tests/platform_ui/TestDialog.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace {

// The dialog's log names a timer by this number, so a firing of the first timer reads "timer 7 at"
// followed by the virtual time in milliseconds.
constexpr UINT_PTR IDT_FIRST = 7;
constexpr UINT_PTR IDT_SECOND = 8;

TEST_F(DialogTest, TimerFiresEveryPeriodUntilKilledAndNeverAfter) {
    CTestDialog dialog;
    int nFired = 0;
    dialog.m_then["timer"] = [&](CTestDialog& d) {
        // The kill comes from inside the third firing, at 300. The script waits on until 1000,
        // long enough for seven more periods to show up in the log if the kill did not hold.
        if (++nFired == 3) {
            EXPECT_TRUE(d.KillTimer(IDT_FIRST));
        }
    };
    m_display.Call([&] { EXPECT_EQ(dialog.SetTimer(IDT_FIRST, 100, nullptr), IDT_FIRST); });
    m_display.Wait(1000);
    m_display.Call([&] { EXPECT_FALSE(dialog.KillTimer(IDT_FIRST)) << "already gone"; });
    dialog.DoModal();
    EXPECT_THAT(dialog.m_log, ElementsAre("timer 7 at 100", "timer 7 at 200", "timer 7 at 300"));
    EXPECT_EQ(Now(), 1000u);
}

TEST_F(DialogTest, TimersRunByVirtualTimeOnlyWhileTheScriptWaits) {
    CTestDialog dialog;
    m_display.Call([&] {
        dialog.SetTimer(IDT_FIRST, 250, nullptr);
        dialog.SetTimer(IDT_SECOND, 100, nullptr);
    });
    // 260 ms reaches 250 once and 100 twice. The next due times, 300 and 500, lie beyond it, and
    // both timers are killed before they come. The log follows due time, not the order of the
    // SetTimer calls.
    m_display.Wait(260);
    m_display.Call([&] {
        dialog.KillTimer(IDT_FIRST);
        dialog.KillTimer(IDT_SECOND);
    });
    dialog.DoModal();
    EXPECT_THAT(dialog.m_log, ElementsAre("timer 8 at 100", "timer 8 at 200", "timer 7 at 250"));
}

TEST_F(DialogTest, KilledTimerWhoseMessageIsAlreadyQueuedNeverFires) {
    CTestDialog dialog;
    // One falls due while "one" runs long; "one" posts "two" ahead of the timer's message,
    // and "two" kills the timer while its message waits in the queue.
    dialog.m_then["one"] = [](CTestDialog& d) {
        Sleep(150);
        d.PostMessage(WM_COMMAND, MAKEWPARAM(IDC_TWO, BN_CLICKED));
    };
    // The kill happens at 150, after the timer fell due at 100 but before its message is handled.
    // The rest of the 500 ms wait would show a late firing.
    dialog.m_then["two"] = [](CTestDialog& d) { d.KillTimer(IDT_FIRST); };
    m_display.Call([&] { dialog.SetTimer(IDT_FIRST, 100, nullptr); });
    m_display.Click(IDC_ONE);
    m_display.Wait(500);
    dialog.DoModal();
    EXPECT_THAT(dialog.m_log, ElementsAre("one", "two"));
}

TEST_F(DialogTest, SettingATimerAgainRestartsItsPeriodAndDropsItsQueuedMessage) {
    CTestDialog dialog;
    dialog.m_then["one"] = [](CTestDialog& d) {
        Sleep(150); // the timer is due: its message will be queued behind "two"
        d.PostMessage(WM_COMMAND, MAKEWPARAM(IDC_TWO, BN_CLICKED));
    };
    // Setting the same identifier at 150 with a 300 ms period moves the next firing to 450. A
    // surviving old message would add an earlier entry.
    dialog.m_then["two"] = [](CTestDialog& d) { d.SetTimer(IDT_FIRST, 300, nullptr); };
    int nFired = 0;
    dialog.m_then["timer"] = [&](CTestDialog& d) {
        if (++nFired == 1) d.KillTimer(IDT_FIRST);
    };
    m_display.Call([&] { dialog.SetTimer(IDT_FIRST, 100, nullptr); });
    m_display.Click(IDC_ONE);
    m_display.Wait(1000);
    dialog.DoModal();
    EXPECT_THAT(dialog.m_log, ElementsAre("one", "two", "timer 7 at 450"));
}

} // namespace

namespace {

// The callback is a plain function pointer and can capture nothing, so it records here, and the
// test clears the log before use.
std::vector<std::string> g_callbackLog;

void RecordTimerCall(HWND, UINT nMessage, UINT_PTR nIDEvent, DWORD dwTime) {
    g_callbackLog.push_back(std::to_string(nMessage) + " " + std::to_string(nIDEvent) + " at " +
                            std::to_string(dwTime));
}

TEST_F(DialogTest, TimerWithACallbackCallsItInsteadOfSendingTheWindowWmTimer) {
    g_callbackLog.clear();
    CTestDialog dialog;
    m_display.Call([&] { ::SetTimer(dialog.GetSafeHwnd(), IDT_FIRST, 40, &RecordTimerCall); });
    m_display.Wait(100);
    dialog.DoModal();
    EXPECT_TRUE(dialog.m_log.empty());
    // 275 is WM_TIMER. Within 100 ms a 40 ms period ends at 40 and 80; 120 is too late.
    EXPECT_THAT(g_callbackLog, ElementsAre("275 7 at 40", "275 7 at 80"));
}

} // namespace
