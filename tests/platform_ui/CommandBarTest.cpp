// The command bar's tool tips: shown after the pointer rests on a button for half a
// second of the process clock, hidden when it leaves; the texts stay the caller's.
#include "platform/window/ControlMessages.h"
#include "platform/window/WindowSystem.h"
#include "tests/platform_ui/TestDialog.h"

#include <gmock/gmock.h>

namespace {

class CommandBarTest : public DialogTest {
protected:
    // The visible tool tip's text, or "" when none shows.
    std::u16string Tip(const CWnd& dialog) {
        CWindowSystem& windows = GetWindowSystem();
        const WINDOW_RECORD* pTip =
            windows.Find(windows.ChildOfClass(dialog.GetSafeHwnd(), WINDOW_CLASS::ToolTip));
        return pTip && pTip->IsVisible() ? pTip->strText.Str() : u"";
    }
    POINT Centre(CTestDialog& dialog, int nCommand) {
        RECT rc{};
        dialog.GetCommandBar()->SendMessage(TB_GETRECT, nCommand, reinterpret_cast<LPARAM>(&rc));
        return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    }
    // Hovers over the button (computed when the step is reached) and records the tip.
    void HoverOver(CTestDialog& dialog, int nCommand) {
        m_display.Call([this, &dialog, nCommand] {
            const POINT pt = Centre(dialog, nCommand);
            m_display.Hover(pt.x, pt.y);
        });
    }
    void Expect(CTestDialog& dialog, std::u16string want) {
        m_display.Call(
            [this, &dialog, want] { m_seen.push_back(Tip(dialog) == want ? "ok" : "not " + Narrow(want)); });
    }
    static std::string Narrow(const std::u16string& s) { return std::string(s.begin(), s.end()); }

    std::vector<std::string> m_seen;
};

TEST_F(CommandBarTest, TipShowsAfterHalfASecondOfRestAndHidesWhenThePointerLeaves) {
    CTestDialog dialog;
    // Hover steps are queued from inside Call steps, so each is taken right after its Call.
    m_display.Call([&] {
        const POINT pt = Centre(dialog, ID_CMD_A);
        m_display.Hover(pt.x, pt.y);
        m_display.Wait(499);
        m_display.Call([&] { m_seen.push_back(Tip(dialog).empty() ? "none yet" : "too early"); });
        m_display.Wait(1);
        m_display.Call([&] { m_seen.push_back(Narrow(Tip(dialog))); });
        const POINT ptB = Centre(dialog, ID_CMD_B);
        m_display.Hover(ptB.x, ptB.y); // onto the next button: the old tip goes at once
        m_display.Call([&] { m_seen.push_back(Tip(dialog).empty() ? "hidden" : "still shown"); });
        m_display.Wait(500);
        m_display.Call([&] { m_seen.push_back(Narrow(Tip(dialog))); });
        const RECT rcText = dialog.GetDlgItem(IDC_TEXT)->GetWindowRect();
        m_display.Hover(rcText.left + 3, rcText.top + 3); // off the bar
        m_display.Wait(1000);
        m_display.Call([&] { m_seen.push_back(Tip(dialog).empty() ? "gone" : "stays"); });
    });
    dialog.DoModal();
    EXPECT_THAT(m_seen, ::testing::ElementsAre("none yet", "First", "hidden", "Second", "gone"));
    EXPECT_TRUE(dialog.m_log.empty()) << "resting is not tapping";
}

TEST_F(CommandBarTest, TipIsPaintedAboveTheControlsAndTheyAreRepaintedWhenItGoes) {
    CTestDialog dialog;
    m_display.Call([&] {
        const POINT pt = Centre(dialog, ID_CMD_B);
        m_display.Hover(pt.x, pt.y);
        m_display.Wait(600);
        m_display.Call([&] {
            const std::vector<PAINT_RECORD> paints = m_display.Paints();
            ASSERT_FALSE(paints.empty());
            EXPECT_EQ(paints.back().strText, u"Second") << "the tip is painted last";
            Save("tool-tip");
            m_display.ClearPaints();
        });
        m_display.Hover(2, 200);
        m_display.Call([&] {
            // Whatever lay under the tip has been painted again.
            EXPECT_FALSE(m_display.PaintsOf(IDC_TEXT).empty());
        });
    });
    dialog.DoModal();
}

TEST_F(CommandBarTest, TapSendsTheCommandAndHidesTheTip) {
    CTestDialog dialog;
    m_display.Call([&] {
        const POINT pt = Centre(dialog, ID_CMD_A);
        m_display.Hover(pt.x, pt.y);
        m_display.Wait(600);
        m_display.ClickCommandBar(ID_CMD_A);
        m_display.Call([&] { m_seen.push_back(Tip(dialog).empty() ? "hidden" : "shown"); });
    });
    dialog.DoModal();
    EXPECT_THAT(dialog.m_log, ::testing::ElementsAre("command A"));
    EXPECT_THAT(m_seen, ::testing::ElementsAre("hidden"));
}

TEST_F(CommandBarTest, SeparatorAndMissingResourcesLoadNothing) {
    CTestDialog dialog;
    m_display.Call([&] {
        CCommandBar* pBar = dialog.GetCommandBar();
        RECT rc{};
        EXPECT_FALSE(pBar->SendMessage(TB_GETRECT, 0, reinterpret_cast<LPARAM>(&rc)))
            << "a separator is no button";
        EXPECT_FALSE(pBar->LoadToolBar(IDD_MISSING));
        EXPECT_TRUE(pBar->SendMessage(TB_GETRECT, ID_CMD_A, reinterpret_cast<LPARAM>(&rc)))
            << "a failed load keeps the buttons";
        EXPECT_FALSE(pBar->LoadToolBar(IDD_TEST)) << "a dialog template is no toolbar";
    });
    dialog.DoModal();
}

} // namespace
