// When windows paint: at once for UpdateWindow, otherwise once the queue is empty, and
// what the first frame and a screenshot hold.
#include "platform/drivers/surface/MemoryDisplay.h"
#include "platform/window/ControlMessages.h"
#include "platform/window/WindowSystem.h"
#include "tests/platform_ui/TestDialog.h"

#include <gmock/gmock.h>

namespace {

std::vector<std::u16string> Texts(const std::vector<PAINT_RECORD>& paints) {
    std::vector<std::u16string> texts;
    for (const PAINT_RECORD& paint : paints)
        texts.push_back(paint.strText.Str());
    return texts;
}

// The lookup happens at the moment of the call, so the dialog must already have its window. The
// tests call this from scripted steps, which run while DoModal is in progress; before or after the
// run there is no window to look up.
SURFACE_ID SurfaceOf(const CWnd& dialog) { return GetWindowSystem().Find(dialog.GetSafeHwnd())->surface; }

TEST_F(DialogTest, FirstFramePaintsEveryControlOnceAndPresents) {
    CTestDialog dialog;
    m_display.Call([&] {
        for (const TEST_ITEM_LAYOUT& item : g_testLayout)
            EXPECT_EQ(m_display.PaintsOf(item.nID).size(), 1u) << item.nID;
        EXPECT_GE(static_cast<CMemoryDisplay&>(m_display.Driver()).PresentCount(SurfaceOf(dialog)), 1);
    });
    dialog.DoModal();
}

TEST_F(DialogTest, UpdateWindowPaintsAndPresentsBeforeItReturns) {
    CTestDialog dialog;
    auto& memory = static_cast<CMemoryDisplay&>(m_display.Driver());
    m_display.Call([&] {
        CWnd* pText = dialog.GetDlgItem(IDC_TEXT);
        // The records and present count of the first frame are still there, so the list is emptied
        // and the count taken as a baseline; what follows is then due to this step alone.
        m_display.ClearPaints();
        const int nPresents = memory.PresentCount(SurfaceOf(dialog));
        pText->SetWindowText(u"[1]23");
        EXPECT_TRUE(m_display.PaintsOf(IDC_TEXT).empty()) << "setting text only invalidates";
        pText->UpdateWindow();
        EXPECT_THAT(Texts(m_display.PaintsOf(IDC_TEXT)), ::testing::ElementsAre(u"[1]23"));
        EXPECT_EQ(memory.PresentCount(SurfaceOf(dialog)), nPresents + 1);
        pText->UpdateWindow(); // nothing invalid: nothing painted
        EXPECT_EQ(m_display.PaintsOf(IDC_TEXT).size(), 1u);
        EXPECT_EQ(m_display.Paints().size(), 1u) << "only the control was painted";
    });
    dialog.DoModal();
}

TEST_F(DialogTest, WithoutUpdateWindowTheControlPaintsOnceTheHandlerIsDone) {
    CTestDialog dialog;
    // A handler that sets the text twice and sleeps: one paint, after it, with the last text.
    dialog.m_then["one"] = [](CTestDialog& d) {
        d.GetDlgItem(IDC_TEXT)->SetWindowText(u"first");
        d.GetDlgItem(IDC_TEXT)->SetWindowText(u"second");
        Sleep(500);
    };
    // Drops the first frame's paints, so the single paint expected below can only come from the
    // click.
    m_display.Call([&] { m_display.ClearPaints(); });
    m_display.Click(IDC_ONE);
    m_display.Call([&] {
        const std::vector<PAINT_RECORD> paints = m_display.PaintsOf(IDC_TEXT);
        ASSERT_EQ(paints.size(), 1u);
        EXPECT_EQ(paints[0].strText, u"second");
        // The click is handled at 0 ms and Sleep(500) moves the virtual clock to 500, so this
        // stamp shows that the paint came after the sleep and not at either SetWindowText call.
        EXPECT_EQ(paints[0].nTimeMs, 500u);
    });
    dialog.DoModal();
}

TEST_F(DialogTest, TapsDuringALongHandlerAreHandledAfterItInOrderNoneLost) {
    CTestDialog dialog;
    std::vector<std::uint64_t> times;
    dialog.m_then["one"] = [&](CTestDialog& d) {
        times.push_back(GetClock().NowMs());
        // Only the first tap sleeps. The second tap on One makes the size 3 and returns at once,
        // so "one done" is logged once.
        if (times.size() == 1) {
            Sleep(3250); // a ten-key replay's worth of tones
            d.Log("one done");
        }
    };
    dialog.m_then["two"] = [&](CTestDialog&) { times.push_back(GetClock().NowMs()); };
    m_display.Click(IDC_ONE);
    m_display.Click(IDC_TWO);
    m_display.Click(IDC_THREE);
    m_display.Click(IDC_ONE);
    m_display.Click(IDC_TWO);
    dialog.DoModal();
    EXPECT_THAT(dialog.m_log, ::testing::ElementsAre("one", "one done", "two", "three", "one", "two"));
    // OnThree only logs, so five taps leave four times: One at 0, then Two, One and Two, each at
    // 3250 or later because they waited for the first handler to end.
    ASSERT_EQ(times.size(), 4u);
    EXPECT_EQ(times[0], 0u);
    for (std::size_t i = 1; i < times.size(); ++i)
        EXPECT_GE(times[i], 3250u);
}

TEST_F(DialogTest, ScreenshotShowsTheCommandBarImagesTheIconAndTextCutAtTheRightEdge) {
    CTestDialog dialog;
    auto& memory = static_cast<CMemoryDisplay&>(m_display.Driver());
    m_display.Call([&] {
        // The display is 100 dialog units wide, and a horizontal unit is a quarter of the average
        // character width, so about 25 characters fit and these 40 must be cut.
        dialog.GetDlgItem(IDC_TEXT)->SetWindowText(u"0123456789012345678901234567890123456789");
        dialog.GetDlgItem(IDC_TEXT)->UpdateWindow();
        Save("long-text");
        const SURFACE_ID surface = SurfaceOf(dialog);
        RECT rcA{}, rcB{};
        HWND hBar = dialog.GetCommandBar()->GetSafeHwnd();
        // TB_GETRECT takes the command identifier and fills the RECT through the pointer. On
        // failure ASSERT_TRUE returns from this lambda only, not from the test.
        ASSERT_TRUE(::SendMessage(hBar, TB_GETRECT, ID_CMD_A, reinterpret_cast<LPARAM>(&rcA)));
        ASSERT_TRUE(::SendMessage(hBar, TB_GETRECT, ID_CMD_B, reinterpret_cast<LPARAM>(&rcB)));
        EXPECT_LT(rcA.right, rcB.left) << "the separator lies between";
        // The first image is red, the second blue, each centred in its button.
        EXPECT_EQ(memory.PixelAt(surface, (rcA.left + rcA.right) / 2, (rcA.top + rcA.bottom) / 2),
                  (COLOR{255, 0, 0}));
        EXPECT_EQ(memory.PixelAt(surface, (rcB.left + rcB.right) / 2, (rcB.top + rcB.bottom) / 2),
                  (COLOR{0, 0, 255}));
        // The icon control shows the 32 x 32 image (lime), the largest that fits.
        const RECT rcIcon = dialog.GetDlgItem(IDC_PICTURE)->GetWindowRect();
        EXPECT_EQ(memory.PixelAt(surface, rcIcon.left + 1, rcIcon.top + 1), (COLOR{0, 255, 0}));
        // Offsets 1 and 31 lie just inside opposite corners of a 32-pixel square. The 16 x 16
        // image is fuchsia, so choosing it would fail these checks.
        EXPECT_EQ(memory.PixelAt(surface, rcIcon.left + 31, rcIcon.top + 31), (COLOR{0, 255, 0}));
        // The text stops at the display's border: right of it is the dialog's surface.
        const RECT rcText = dialog.GetDlgItem(IDC_TEXT)->GetWindowRect();
        const int yMid = (rcText.top + rcText.bottom) / 2;
        // A RECT's right edge is exclusive: right - 1 is the control's last column and right is
        // the first one outside it.
        EXPECT_EQ(memory.PixelAt(surface, rcText.right - 1, yMid), Colors::Black) << "border";
        EXPECT_EQ(memory.PixelAt(surface, rcText.right, yMid), Colors::Dialog);
        EXPECT_EQ(memory.PixelAt(surface, rcText.right + 2, yMid), Colors::Dialog);
    });
    dialog.DoModal();
}

} // namespace
