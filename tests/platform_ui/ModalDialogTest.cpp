// A modal dialog from the test template, driven by the headless script: layout,
// clicks, keyboard, help, closing, and what a run leaves behind.
#include "platform/drivers/surface/MemoryDisplay.h"
#include "platform/window/CommandBarControl.h"
#include "platform/window/WindowSystem.h"
#include "tests/platform_ui/TestDialog.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace {

// Pixels of a template rectangle, as the window system maps dialog units.
RECT Expected(const TEST_ITEM_LAYOUT& item, const FONT_METRICS& metrics, int nBarHeight) {
    // Rounds to the nearest pixel: 7 units at a base of 5 and a divisor of 4 are (35 + 2) / 4 = 9,
    // for 8.75.
    auto px = [](int v, int base, int div) { return (v * base + div / 2) / div; };
    // Position and size are rounded apart and then added, which can differ from rounding the far
    // edge: with a character width of 5, x = 2 and cx = 2 give 3 + 3 = 6, while 4 units at once
    // would give 5. The bar moves the top, and through it the bottom, but not the sides.
    const LONG left = px(item.x, metrics.nAveCharWidth, 4), top = px(item.y, metrics.nHeight, 8) + nBarHeight;
    return RECT{left, top, left + px(item.cx, metrics.nAveCharWidth, 4),
                top + px(item.cy, metrics.nHeight, 8)};
}

TEST_F(DialogTest, ControlsSitWhereTheTemplatePutsThemBelowTheCommandBar) {
    CTestDialog dialog;
    // The expected pixels come from these metrics, so they agree with the dialog only while its
    // template uses a font that measures the same.
    const FONT_METRICS metrics = m_display.Driver().GetFontMetrics(FONT_SPEC{u"Tahoma", 8});
    // With a width of 0 every expected left and right edge would be 0 and the comparison would
    // mean nothing.
    ASSERT_GT(metrics.nAveCharWidth, 0);
    const int nBar = CCommandBarControl::BAR_HEIGHT;
    // Steps are only queued here; DoModal plays them, because the controls have no windows before
    // it runs. What a step captures by reference must therefore live until DoModal returns.
    m_display.Call([&] {
        for (const TEST_ITEM_LAYOUT& item : g_testLayout) {
            const RECT rc = dialog.GetDlgItem(item.nID)->GetWindowRect();
            const RECT want = Expected(item, metrics, nBar);
            EXPECT_EQ(rc.left, want.left) << item.nID;
            EXPECT_EQ(rc.top, want.top) << item.nID;
            EXPECT_EQ(rc.right, want.right) << item.nID;
            EXPECT_EQ(rc.bottom, want.bottom) << item.nID;
        }
        const RECT rcBar = dialog.GetCommandBar()->GetWindowRect();
        const RECT rcDialog = dialog.GetWindowRect();
        EXPECT_EQ(rcBar.top, 0);
        EXPECT_EQ(rcBar.bottom, nBar);
        EXPECT_EQ(rcBar.right, rcDialog.right);
        // 108 and 60 are the template's size in dialog units, rounded as Expected does it; they
        // have to follow any change to the template.
        EXPECT_EQ(rcDialog.right, (108 * metrics.nAveCharWidth + 2) / 4);
        EXPECT_EQ(rcDialog.bottom, (60 * metrics.nHeight + 4) / 8 + nBar) << "the window grows by the bar";
        Save("test-dialog");
    });
    // No step closes the dialog: when the script runs out, the run ends with IDCANCEL.
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST_F(DialogTest, ClicksReachTheirHandlersInOrder) {
    CTestDialog dialog;
    m_display.Click(IDC_TWO);
    m_display.ClickCommandBar(ID_CMD_B);
    m_display.Click(IDC_ONE);
    m_display.ClickCommandBar(ID_CMD_A);
    m_display.Click(IDC_TEXT); // a static takes no click and sends nothing
    m_display.Call([&] {
        // On the surface between the controls: the dialog itself hears of it.
        const RECT rcOne = dialog.GetDlgItem(IDC_ONE)->GetWindowRect();
        const RECT rcTwo = dialog.GetDlgItem(IDC_TWO)->GetWindowRect();
        // Halfway across the gap between One and Two, so the point hits neither button whatever
        // the font's width.
        m_display.ClickAt((rcOne.right + rcTwo.left) / 2, rcOne.top + 2);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // Guards the indexing below, and also shows that the click on the static added no entry: four
    // commands and one surface click make five.
    ASSERT_EQ(dialog.m_log.size(), 5u);
    EXPECT_THAT(std::vector(dialog.m_log.begin(), dialog.m_log.begin() + 4),
                ElementsAre("two", "command B", "one", "command A"));
    // Only the start is compared, so the rest of the entry may change without failing the test.
    EXPECT_THAT(dialog.m_log[4], ::testing::StartsWith("surface 1 "));
}

TEST_F(DialogTest, PressThenReleaseOutsideIsNoClick) {
    CTestDialog dialog;
    m_display.Call([&] {
        HWND hOne = dialog.GetDlgItem(IDC_ONE)->GetSafeHwnd();
        const RECT rc = dialog.GetDlgItem(IDC_ONE)->GetWindowRect();
        // The messages go straight to the button in its own coordinates, where x = nWidth + 5 is
        // past the right edge and (2, 2) is inside.
        const int nWidth = rc.right - rc.left;
        ::SendMessage(hOne, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
        ::SendMessage(hOne, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(WORD(nWidth + 5), 2));
        ::SendMessage(hOne, WM_LBUTTONUP, 0, MAKELPARAM(WORD(nWidth + 5), 2));
        ::SendMessage(hOne, WM_LBUTTONUP, 0, MAKELPARAM(2, 2)); // no press is held any more
    });
    dialog.DoModal();
    // An empty log also means that the release outside was not passed on to the dialog as a click
    // on its surface.
    EXPECT_TRUE(dialog.m_log.empty());
}

// The command bar comes after the template's controls, one tab stop whose buttons Tab
// and Shift+Tab visit in turn.
TEST_F(DialogTest, TabAndShiftTabMoveFocusInTemplateOrderThenThroughTheCommandBar) {
    CTestDialog dialog;
    m_display.Key(VK_SPACE); // the first tab stop has the focus at the start
    m_display.Key(VK_TAB);   // -> Two
    // Return presses the button that has the focus, as Space does; the log shows "two" for it.
    m_display.Key(VK_RETURN);
    m_display.Key(VK_TAB); // -> Three
    m_display.Key(VK_TAB); // -> the bar's A
    m_display.Key(VK_SPACE);
    m_display.Key(VK_TAB); // -> B
    m_display.Key(VK_RETURN);
    m_display.Key(VK_TAB); // wraps -> One
    m_display.Key(VK_SPACE);
    // Going backwards enters the bar at its last button, B, not at A where Tab enters it.
    m_display.Key(VK_TAB, /*bShift=*/true); // back -> B
    m_display.Key(VK_SPACE);
    m_display.Key(VK_TAB, /*bShift=*/true); // -> A
    m_display.Key(VK_TAB, /*bShift=*/true); // -> Three
    m_display.Key(VK_SPACE);
    // Help is asked for the control with the focus, here Three, which logs "help 15".
    m_display.Key(VK_F1);
    m_display.Key(VK_ESCAPE);
    m_display.Click(IDC_ONE); // never reached: Escape ended the run
    // Escape and a script that has run out both give IDCANCEL, so it is the log, without a second
    // "one" at its end, that proves the last click never ran.
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_THAT(dialog.m_log,
                ElementsAre("one", "two", "command A", "command B", "one", "command B", "three", "help 15"));
}

TEST_F(DialogTest, ClickingAButtonGivesItTheFocus) {
    CTestDialog dialog;
    m_display.Click(IDC_THREE);
    m_display.Key(VK_F1);
    // Had the focus stayed on One, where it starts, this would log "one" instead of a second
    // "three".
    m_display.Key(VK_SPACE);
    dialog.DoModal();
    EXPECT_THAT(dialog.m_log, ElementsAre("three", "help 15", "three"));
}

TEST_F(DialogTest, CloseRequestEndsTheRunAndDestroysTheWindow) {
    CTestDialog dialog;
    HWND hDialog = nullptr, hOne = nullptr;
    m_display.Call([&] {
        // The handles are saved while the dialog is open, since GetSafeHwnd gives null once the
        // run is over and the checks below need the old values.
        hDialog = dialog.GetSafeHwnd();
        hOne = dialog.GetDlgItem(IDC_ONE)->GetSafeHwnd();
        EXPECT_NE(dialog.GetCommandBar(), nullptr);
    });
    m_display.Close();
    // Queued after the close request to show that no later step reaches the dialog: the log has to
    // stay empty.
    m_display.Click(IDC_TWO);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(dialog.m_log.empty());
    EXPECT_FALSE(IsWindow(hDialog));
    EXPECT_EQ(dialog.GetSafeHwnd(), nullptr);
    EXPECT_EQ(dialog.GetCommandBar(), nullptr);
    // Stale handles fail without effect.
    EXPECT_FALSE(::SetWindowText(hOne, u"x"));
    EXPECT_EQ(::GetDlgItem(hDialog, IDC_ONE), nullptr);
    EXPECT_FALSE(::UpdateWindow(hOne));
    // A result of 0 means no timer was set, so none can fire for a window that is gone.
    EXPECT_EQ(::SetTimer(hDialog, 1, 100, nullptr), 0u);
    EXPECT_FALSE(::PostMessage(hDialog, WM_CLOSE, 0, 0));
    EXPECT_TRUE(GetWindowSystem().TopLevels().empty());
}

TEST_F(DialogTest, EndDialogResultIsTheRunsResultAndTheDialogRunsAgain) {
    CTestDialog dialog;
    // Runs when the handler for One logs "one". 42 differs from IDCANCEL, so the result can only
    // come from EndDialog.
    dialog.m_then["one"] = [](CTestDialog& d) { d.EndDialog(42); };
    m_display.Click(IDC_ONE);
    EXPECT_EQ(dialog.DoModal(), 42);
    // Two and not One, because the action on "one" is still set and would end this run with 42 as
    // well. The log is kept from run to run, so it holds both clicks at the end.
    m_display.Click(IDC_TWO);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_THAT(dialog.m_log, ElementsAre("one", "two"));
}

TEST_F(DialogTest, MissingTemplateReturnsMinusOneAtOnce) {
    CTestDialog dialog(IDD_MISSING);
    m_display.Click(IDC_ONE);
    // -1 tells a dialog that could not be made from one that was closed, which gives IDCANCEL.
    EXPECT_EQ(dialog.DoModal(), -1);
    EXPECT_TRUE(m_display.Paints().empty());
    EXPECT_TRUE(GetWindowSystem().TopLevels().empty());
}

TEST_F(DialogTest, LookupGivesTheSameLastingObjectAndNothingForAnUnknownIdentifier) {
    CTestDialog dialog;
    m_display.Call([&] {
        CWnd* pText = dialog.GetDlgItem(IDC_TEXT);
        // A failed ASSERT leaves only this step, not the test; the run still goes on to its end.
        ASSERT_NE(pText, nullptr);
        // The same pointer is required, not just an equal window, so callers may keep the pointer
        // while the dialog is open.
        EXPECT_EQ(dialog.GetDlgItem(IDC_TEXT), pText);
        EXPECT_EQ(pText->GetDlgCtrlID(), IDC_TEXT);
        EXPECT_EQ(dialog.GetDlgItem(999), nullptr);
        EXPECT_EQ(dialog.GetDlgItem(IDC_ONE)->GetWindowText(), u"One");
        pText->SetWindowText(u"hello");
        EXPECT_EQ(pText->GetWindowText(), u"hello");
        // Null text clears the control and is read back as an empty string.
        pText->SetWindowText(nullptr);
        EXPECT_EQ(pText->GetWindowText(), u"");
    });
    dialog.DoModal();
}

} // namespace

namespace {

TEST_F(DialogTest, DialogWithoutAHelpRowGetsTheDefaultHelpHandling) {
    // A bare CDialog, since CTestDialog handles help itself and would log it; TRUE below is the
    // base class's own answer.
    CDialog plain(IDD_INNER);
    m_display.Call([&] {
        HELPINFO info;
        EXPECT_EQ(plain.SendMessage(WM_HELP, 0, reinterpret_cast<LPARAM>(&info)), TRUE);
    });
    EXPECT_EQ(plain.DoModal(), IDCANCEL);
}

TEST_F(DialogTest, ButtonLooksPressedWhileHeldAndRaisedAgainAfter) {
    CTestDialog dialog;
    // The cast is unchecked and holds only while the fixture's driver is built on CMemoryDisplay;
    // it is needed to read back pixels.
    auto& memory = static_cast<CMemoryDisplay&>(m_display.Driver());
    m_display.Call([&] {
        CWnd* pOne = dialog.GetDlgItem(IDC_ONE);
        const RECT rc = pOne->GetWindowRect();
        const SURFACE_ID surface = GetWindowSystem().Find(dialog.GetSafeHwnd())->surface;
        // The top left corner pixel lies on the button's edge, which is light when raised and dark
        // when pressed. The control's rectangle serves directly as a position on the dialog's
        // surface.
        EXPECT_EQ(memory.PixelAt(surface, rc.left, rc.top), Colors::Highlight);
        pOne->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
        // Paints now, because the pixel is read in this same step, before the run gets a turn to
        // paint the change.
        pOne->UpdateWindow();
        EXPECT_EQ(memory.PixelAt(surface, rc.left, rc.top), Colors::DarkShadow) << "pressed in";
        Save("button-pressed");
        // Released inside the button, so this also completes a click, which accounts for the "one"
        // in the log.
        pOne->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
        pOne->UpdateWindow();
        EXPECT_EQ(memory.PixelAt(surface, rc.left, rc.top), Colors::Highlight);
    });
    dialog.DoModal();
    EXPECT_THAT(dialog.m_log, ElementsAre("one"));
}

} // namespace
