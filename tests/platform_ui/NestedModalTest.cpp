// A modal dialog run from a handler: its owner is disabled until it ends, input goes to
// it alone, and the owner runs on afterwards, with the keyboard back where it was.
#include "platform/window/InputRouter.h"
#include "platform/window/WindowSystem.h"
#include "tests/platform_ui/TestDialog.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace {

TEST_F(DialogTest, NestedModalDisablesItsOwnerUntilItEnds) {
    CTestDialog outer;
    CTestDialog inner(IDD_INNER);
    INT_PTR nInnerResult = 0;
    outer.m_then["two"] = [&](CTestDialog&) { nInnerResult = inner.DoModal(); };
    m_display.Click(IDC_TWO); // opens the inner dialog
    m_display.Call([&] {
        EXPECT_FALSE(outer.IsWindowEnabled());
        EXPECT_TRUE(inner.IsWindowEnabled());
        EXPECT_EQ(GetWindowSystem().ActiveWindow(), inner.GetSafeHwnd());
        // A tap on the owner's surface is dropped while it is disabled.
        const RECT rc = outer.GetDlgItem(IDC_ONE)->GetWindowRect();
        const SURFACE_ID surface = GetWindowSystem().Find(outer.GetSafeHwnd())->surface;
        for (INPUT_KIND kind : {INPUT_KIND::MouseDown, INPUT_KIND::MouseUp})
            GetInputRouter().Route(INPUT_EVENT{kind, surface, rc.left + 2, rc.top + 2});
        GetInputRouter().Route(INPUT_EVENT{INPUT_KIND::Close, surface});
    });
    m_display.Click(IDC_ONE); // the inner dialog's own button
    m_display.Close();        // ends the inner run
    m_display.Call([&] { EXPECT_TRUE(outer.IsWindowEnabled()); });
    m_display.Click(IDC_ONE); // the outer's again
    EXPECT_EQ(outer.DoModal(), IDCANCEL);
    EXPECT_EQ(nInnerResult, IDCANCEL);
    EXPECT_THAT(inner.m_log, ElementsAre("one"));
    EXPECT_THAT(outer.m_log, ElementsAre("two", "one"));
}

// The display gives the keyboard to the window shown last and to none once it is gone,
// as a bare X server does: the owner must take it back, at the button that had the focus.
TEST_F(DialogTest, OwnerTakesTheKeyboardBackAtItsFocusedButtonWhenTheModalEnds) {
    CTestDialog outer;
    CTestDialog inner(IDD_INNER);
    outer.m_then["two"] = [&](CTestDialog&) { inner.DoModal(); };
    m_display.Key(VK_TAB);   // -> Two
    m_display.Key(VK_SPACE); // opens the inner dialog
    m_display.Call([&] {
        EXPECT_EQ(m_display.KeyboardWindow(), inner.GetSafeHwnd());
        EXPECT_EQ(m_display.OwnerWindow(inner.GetSafeHwnd()), outer.GetSafeHwnd());
    });
    m_display.Key(VK_ESCAPE); // ends the inner run
    m_display.Call([&] { EXPECT_EQ(m_display.KeyboardWindow(), outer.GetSafeHwnd()); });
    m_display.Key(VK_TAB); // -> Three: the focus was still on Two
    m_display.Key(VK_SPACE);
    outer.DoModal();
    EXPECT_THAT(outer.m_log, ElementsAre("two", "three"));
}

TEST_F(DialogTest, PressKeyOrCloseOnTheDisabledOwnerBringsTheModalForward) {
    CTestDialog outer;
    CTestDialog inner(IDD_INNER);
    outer.m_then["one"] = [&](CTestDialog&) { inner.DoModal(); };
    m_display.Click(IDC_ONE);
    for (INPUT_KIND kind :
         {INPUT_KIND::MouseDown, INPUT_KIND::KeyDown, INPUT_KIND::Text, INPUT_KIND::Close}) {
        m_display.Call([&, kind] {
            const SURFACE_ID surface = GetWindowSystem().Find(outer.GetSafeHwnd())->surface;
            m_display.Driver().ActivateSurface(surface); // a window manager focuses what is clicked
            GetInputRouter().Route(INPUT_EVENT{kind, surface, 2, 2});
            EXPECT_EQ(m_display.KeyboardWindow(), inner.GetSafeHwnd());
        });
    }
    outer.DoModal();
    EXPECT_THAT(outer.m_log, ElementsAre("one"));
}

TEST_F(DialogTest, OutOfScriptClosesTheInnerDialogThenTheOuter) {
    CTestDialog outer;
    CTestDialog inner(IDD_INNER, &outer);
    outer.m_then["one"] = [&](CTestDialog& d) {
        inner.DoModal();
        d.Log("inner ended");
    };
    m_display.Click(IDC_ONE);
    EXPECT_EQ(outer.DoModal(), IDCANCEL);
    EXPECT_THAT(outer.m_log, ElementsAre("one", "inner ended"));
    EXPECT_TRUE(GetWindowSystem().TopLevels().empty());
}

} // namespace
