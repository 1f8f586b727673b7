// The keypad as a screen reader sees it through the recording bridge: the tree, what is
// announced as the display changes, focus, the about box, and presses and focus asked
// for by the screen reader.
#include "platform/drivers/recording_access/RecordingAccessBridge.h"
#include "platform/string/Utf8.h"
#include "platform/window/AccessObserver.h"
#include "tests/dialer/KeypadFixture.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace {

std::vector<std::string> Names(const std::vector<const ACCESS_NODE*>& nodes) {
    std::vector<std::string> names;
    for (const ACCESS_NODE* pNode : nodes)
        names.push_back(Utf16ToUtf8(pNode->name));
    return names;
}

class CScreenReaderTest : public CKeypadTest {
protected:
    // EXPECT_NE records a failure but does not stop the test, so a missing frame yields an empty
    // static node that callers can still read.
    const ACCESS_NODE& Keypad() const {
        const ACCESS_NODE* pFrame = m_access.FindNamed(ACCESS_ROLE::Frame, u"Tonquil");
        EXPECT_NE(pFrame, nullptr);
        static const ACCESS_NODE none;
        return pFrame ? *pFrame : none;
    }
    // A missing node gives id 0 after recording the failure, and the test goes on.
    ACCESS_ID Named(ACCESS_ROLE role, std::u16string_view name) const {
        const ACCESS_NODE* pNode = m_access.FindNamed(role, name);
        EXPECT_NE(pNode, nullptr) << Utf16ToUtf8(name);
        return pNode ? pNode->id : 0;
    }
    // After the run: nothing left on the tree, and the bridge saw no call out of order.
    void ExpectTornDown() const {
        // Call this only after Run has returned; while the keypad is open, its frame is a child of
        // the root, id 0.
        EXPECT_THAT(m_access.Children(0), IsEmpty());
        EXPECT_THAT(m_access.Faults(), IsEmpty());
    }

    // Declared before m_accessScope, which refers to it: members are destroyed in reverse order,
    // so the bridge outlives the scope that installs it.
    CRecordingAccessBridge m_access;
    CScopedAccessBridge m_accessScope{m_access};
};

TEST_F(CScreenReaderTest, TheKeypadIsAFrameOfTheDisplayTheKeysInTabOrderAndTheCommandBar) {
    std::vector<std::string> top, keys, bar, barKeys;
    const ACCESS_NODE* pDisplay = nullptr;
    // The steps queued on Display() play during Run, so the tree is inspected inside this call,
    // while the keypad exists. Names are copied out as strings for the comparisons after the run.
    Display().Call([&] {
        top = Names(m_access.Children(0));
        for (const ACCESS_NODE* pNode : m_access.Children(Keypad().id)) {
            if (pNode->role == ACCESS_ROLE::PushButton) {
                keys.push_back(Utf16ToUtf8(pNode->name));
                // A key of the keypad is bound to the character it shows; the command bar's
                // buttons have shortcuts of their own, collected in barKeys.
                EXPECT_EQ(pNode->keyBinding, pNode->name);
                EXPECT_TRUE(pNode->bFocusable && pNode->bShowing && pNode->bEnabled);
                EXPECT_GT(pNode->rect.right - pNode->rect.left, 0);
            }
            if (pNode->role == ACCESS_ROLE::ToolBar)
                for (const ACCESS_NODE* pItem : m_access.Children(pNode->id)) {
                    bar.push_back(Utf16ToUtf8(pItem->name));
                    barKeys.push_back(Utf16ToUtf8(pItem->keyBinding));
                    EXPECT_GT(pItem->rect.bottom - pItem->rect.top, 0);
                }
        }
        pDisplay = m_access.FindNamed(ACCESS_ROLE::Text, u"Display");
        EXPECT_TRUE(Keypad().bActive && !Keypad().bModal);
    });
    Run();

    EXPECT_THAT(top, ElementsAre("Tonquil"));
    // ElementsAre checks order as well as content, so this also fixes the order in which the tree
    // lists the keys: row by row, with the letter last.
    EXPECT_THAT(keys,
                ElementsAre("1", "2", "3", "A", "4", "5", "6", "B", "7", "8", "9", "C", "*", "0", "#", "D"));
    EXPECT_THAT(bar, ElementsAre("About", "Clear Display", "Slow Replay", "Replay", "Fast Replay"));
    EXPECT_THAT(barKeys,
                ElementsAre("<Control>i", "Delete", "<Control><Shift>r", "<Control>r", "<Control>f"));
    // Only compared with null: the tree is expected to be empty by now, so the node must not be
    // read through this pointer.
    EXPECT_NE(pDisplay, nullptr);
    ExpectTornDown();
}

TEST_F(CScreenReaderTest, TheDisplaysChangesAreAnnouncedOncePerChangeAndOncePerReplayedKey) {
    std::string text;
    // The hyphen presses no key. After "12" and Backspace the display holds "1"; the paste makes
    // it "155501", and only the added "55501" is announced.
    Display().SetClipboardText(u"555-01");
    WaitForStart();
    Tap("12");
    Display().Key(VK_BACK);
    Display().Chord(FCONTROL, 'V');
    Display().Key(VK_DELETE);
    Display().Type(u"#");
    Display().Type(u"9");
    Display().ClickCommandBar(ID_FAST_REPLAY);
    Display().Call([&] {
        const ACCESS_NODE* pDisplay = m_access.FindNamed(ACCESS_ROLE::Text, u"Display");
        if (pDisplay) text = Utf16ToUtf8(pDisplay->text);
    });
    Run();

    // A tap or a typed key echoes; a paste is one announcement, however many keys it pressed.
    EXPECT_THAT(m_access.Announcements(),
                ElementsAre("1", "2", "2 deleted", "55501", "Display cleared", "#", "9", "#", "9"));
    EXPECT_EQ(text, "#9"); // the replay's marks are gone again
    ExpectTornDown();
}

TEST_F(CScreenReaderTest, TabMovesTheFocusAlongTheKeysAndTheCommandBarsButtons) {
    bool bFocusedMarked = false;
    Display().Key(VK_TAB);
    Display().Key(VK_TAB);
    Display().Key(VK_TAB, true);
    // The first three steps leave the focus on "2". Clearing the log here makes the six steps that
    // follow account for the six entries expected below.
    Display().Call([&] { m_access.ClearLogs(); });
    // Back past the first key to the command bar's last button, along it, and out again.
    Display().Key(VK_TAB, true);
    Display().Key(VK_TAB, true);
    Display().Key(VK_TAB, true);
    // Three steps back from "2" pass "1" and "Fast Replay" and reach "Replay". The node's own
    // focused mark is checked here, as the log shows only that focus events were sent.
    Display().Call([&] {
        const ACCESS_NODE* pButton = m_access.FindNamed(ACCESS_ROLE::PushButton, u"Replay");
        bFocusedMarked = pButton && pButton->bFocused;
    });
    Display().Key(VK_TAB);
    Display().Key(VK_TAB);
    Display().Key(VK_TAB);
    Run();

    EXPECT_THAT(m_access.Focuses(), ElementsAre("1", "Fast Replay", "Replay", "Fast Replay", "1", "2"));
    EXPECT_TRUE(bFocusedMarked);
}

TEST_F(CScreenReaderTest, TheAboutBoxIsAModalDialogOfItsTextAndIconGoneWhenClosed) {
    std::vector<std::string> parts;
    // Both start at the value that fails the test, so a step that returns early cannot pass
    // unnoticed.
    bool bModal = false, bKeypadActive = true;
    Display().ClickCommandBar(ID_ABOUT);
    Display().Call([&] {
        const std::vector<const ACCESS_NODE*> top = m_access.Children(0);
        // A failed ASSERT leaves only this lambda, before top[1] is read. The Escape queued below
        // still follows.
        ASSERT_EQ(top.size(), 2u);
        bModal = top[1]->role == ACCESS_ROLE::Dialog && top[1]->bModal && top[1]->bActive;
        bKeypadActive = top[0]->bActive;
        // Each part becomes its role number, a colon and at most 13 characters of its name, just
        // enough for "Tonquil v1.04". The icon has no name, so its entry ends at the colon.
        for (const ACCESS_NODE* pNode : m_access.Children(top[1]->id))
            parts.push_back(std::to_string(int(pNode->role)) + ":" + Utf16ToUtf8(pNode->name).substr(0, 13));
    });
    Display().Key(VK_ESCAPE);
    Display().Call([&] { EXPECT_EQ(m_access.Children(0).size(), 1u); });
    Run();

    EXPECT_TRUE(bModal);
    EXPECT_FALSE(bKeypadActive);
    const std::string label = std::to_string(int(ACCESS_ROLE::Label)),
                      icon = std::to_string(int(ACCESS_ROLE::Icon));
    // Its command bar has no buttons, so it is left out.
    EXPECT_THAT(parts, ElementsAre(label + ":Tonquil v1.04", icon + ":"));
    EXPECT_EQ(m_access.Activations().back(), "Tonquil"); // the keypad has the keyboard again
    ExpectTornDown();
}

TEST_F(CScreenReaderTest, TheScreenReaderPressesAndFocusesKeysAndCommandBarButtons) {
    std::string afterPress, afterClear;
    // The opposite direction from the other tests: here the screen reader's requests go into the
    // program, and the result says whether each was accepted.
    CAccessObserver& host = GetAccessObserver();
    // The buttons have to be on the tree before Named can look up their ids.
    WaitForStart();
    Display().Call([&] {
        EXPECT_TRUE(host.Press(Named(ACCESS_ROLE::PushButton, u"5")));
        EXPECT_TRUE(host.Press(Named(ACCESS_ROLE::PushButton, u"#")));
        EXPECT_TRUE(host.Focus(Named(ACCESS_ROLE::PushButton, u"9")));
        EXPECT_FALSE(host.Focus(Named(ACCESS_ROLE::Text, u"Display")));
    });
    // Queued between the two groups of presses, so that it captures "5#" before Clear Display
    // empties it.
    ReadDisplay(afterPress);
    Display().Call([&] { EXPECT_TRUE(host.Press(Named(ACCESS_ROLE::PushButton, u"Clear Display"))); });
    ReadDisplay(afterClear);
    Run();

    EXPECT_EQ(afterPress, "5#");
    EXPECT_EQ(afterClear, "");
    // Still "9": neither the refused request for the display nor the later press of Clear Display
    // logged another focus.
    EXPECT_EQ(m_access.Focuses().back(), "9");
    EXPECT_THAT(m_access.Presses(), ElementsAre("5", "#", "Clear Display"));
}

} // namespace
