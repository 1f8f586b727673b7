// The keypad's lifecycle: the deferred start of the tone engine, help, the about box,
// taps on the surface, and closing early.
#include "tests/dialer/KeypadFixture.h"

#include "platform/window/ControlMessages.h"

namespace {

// FindPoints stores one point for each entry in this order, and the tool tip test compares the
// tips it collects with captions listed in the same order. Change both together.
constexpr UINT COMMANDS[] = {ID_ABOUT, IDC_CLEAR, ID_SLOW_REPLAY, IDC_REPLAY, ID_FAST_REPLAY};

POINT Centre(const RECT& rc) { return {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2}; }

// Where things are on the keypad, in client pixels, found by a run of its own: the
// command-bar buttons, and points of the dialog's surface between the keys.
class CKeypadPointsTest : public CKeypadTest {
protected:
    // Run builds a new dialog each time, so the points are measured in one dialog and used in the
    // next. That holds only while both open at the same place with the same layout. The paints of
    // the measuring run are dropped at the end, so a test sees its own alone.
    void FindPoints() {
        Display().Call([this] {
            CCommandBar* pBar = Dialog().GetCommandBar();
            const RECT rcBar = pBar->GetWindowRect();
            for (UINT nID : COMMANDS) {
                RECT rc{};
                // TB_GETRECT takes the command identifier and answers in the bar's own client
                // coordinates, so the bar's origin is added below. A button from 10 to 30 in a bar
                // whose left edge is 5 gives x = 5 + 20 = 25.
                pBar->SendMessage(TB_GETRECT, nID, reinterpret_cast<LPARAM>(&rc));
                const POINT pt = Centre(rc);
                m_commands.push_back({rcBar.left + pt.x, rcBar.top + pt.y});
            }
            const RECT rc1 = Dialog().GetDlgItem(IDC_KEY_1)->GetWindowRect();
            const RECT rc2 = Dialog().GetDlgItem(IDC_KEY_2)->GetWindowRect();
            const RECT rc4 = Dialog().GetDlgItem(IDC_KEY_4)->GetWindowRect();
            // The middle of the gap: if "1" ends at 50 and "2" starts at 60, x is 55, on neither
            // key.
            m_between.push_back({(rc1.right + rc2.left) / 2, Centre(rc1).y}); // beside "1"
            m_between.push_back({Centre(rc1).x, (rc1.bottom + rc4.top) / 2}); // below "1"
        });
        Run();
        Display().ClearPaints();
    }

    std::vector<POINT> m_commands;
    std::vector<POINT> m_between;
};

TEST_F(CKeypadPointsTest, CommandBarButtonsShowTheirToolTipsInButtonOrder) {
    FindPoints();
    ASSERT_EQ(m_commands.size(), std::size(COMMANDS));
    HWND hDialog = nullptr;
    // The handle is taken in a Call step because the dialog exists only while Run is going on. The
    // loop over the paints comes after that and needs the value kept here.
    Display().Call([this, &hDialog] { hDialog = Dialog().m_hWnd; });
    for (const POINT& pt : m_commands) {
        Display().Hover(pt.x, pt.y);
        // The pointer rests a full second on each button, so that its tip can come up before the
        // next hover.
        Display().Wait(1000);
    }
    Run();

    // The tip is the one window painted that is neither the dialog nor one of its controls.
    std::vector<std::string> tips;
    for (const PAINT_RECORD& paint : Display().Paints()) {
        const std::string text = Narrow(paint.strText);
        if (paint.nCtrlID != 0 || paint.hWnd == hDialog || text.empty()) continue;
        // A tip painted several times in a row counts once, but one that comes back after another
        // is listed again. A wrong order or a stray tip therefore still fails the comparison.
        if (tips.empty() || tips.back() != text) tips.push_back(text);
    }
    EXPECT_EQ(tips,
              (std::vector<std::string>{"About", "Clear Display", "Slow Replay", "Replay", "Fast Replay"}));
}

TEST_F(CKeypadPointsTest, TapsOnTheSurfaceBetweenTheKeysChangeNothing) {
    FindPoints();
    std::string shown;
    Tap("12");
    Display().Wait(10);
    // Clearing has to be a script step. Called directly it would run before the dialog opened, and
    // the paints of "12" would still be counted.
    Display().Call([this] { Display().ClearPaints(); });
    for (const POINT& pt : m_between)
        Display().ClickAt(pt.x, pt.y);
    ReadDisplay(shown);
    Run();

    EXPECT_EQ(shown, "12");
    EXPECT_TRUE(DisplayPaints().empty());
}

// The routing table's own rows, in order: message and identifier of each. The keypad's
// twenty-four, then the one the keyboard added, Backspace.
TEST(CKeypadRoutingTest, TableHasItsRowsInOrderThenBackspaceAndLinksToTheDialogBase) {
    struct ROW {
        UINT nMessage, nID, nSig;
        // With this comparison the whole vectors are compared at once, so a missing, extra,
        // changed or swapped row fails the test.
        bool operator==(const ROW&) const = default;
    };
    const std::vector<ROW> expected = {
        {WM_COMMAND, IDC_KEY_0, Sig_vv},      {WM_COMMAND, IDC_KEY_1, Sig_vv},
        {WM_COMMAND, IDC_KEY_2, Sig_vv},      {WM_COMMAND, IDC_KEY_3, Sig_vv},
        {WM_COMMAND, IDC_KEY_4, Sig_vv},      {WM_COMMAND, IDC_KEY_5, Sig_vv},
        {WM_COMMAND, IDC_KEY_6, Sig_vv},      {WM_COMMAND, IDC_KEY_7, Sig_vv},
        {WM_COMMAND, IDC_KEY_8, Sig_vv},      {WM_COMMAND, IDC_KEY_9, Sig_vv},
        {WM_COMMAND, IDC_KEY_POUND, Sig_vv},  {WM_COMMAND, IDC_KEY_STAR, Sig_vv},
        {WM_LBUTTONDOWN, 0, Sig_vwp},         {WM_COMMAND, IDC_REPLAY, Sig_vv},
        {WM_COMMAND, ID_SLOW_REPLAY, Sig_vv}, {WM_COMMAND, ID_FAST_REPLAY, Sig_vv},
        {WM_COMMAND, IDC_CLEAR, Sig_vv},      {WM_HELP, 0, Sig_bHELPINFO},
        {WM_COMMAND, ID_ABOUT, Sig_vv},       {WM_TIMER, 0, Sig_vw},
        {WM_COMMAND, IDC_KEY_A, Sig_vv},      {WM_COMMAND, IDC_KEY_C, Sig_vv},
        {WM_COMMAND, IDC_KEY_D, Sig_vv},      {WM_COMMAND, IDC_KEY_B, Sig_vv},
        {WM_COMMAND, ID_BACKSPACE, Sig_vv},
    };
    CTonquilDialog dlg;
    // A plain base dialog, never run, whose table is the one the keypad's table must link to.
    CDialog base(IDD_TONQUIL_DIALOG);
    const ROUTING_TABLE* pTable = dlg.GetRoutingTable();
    std::vector<ROW> rows;
    // The table carries no count; the Sig_end row ends it and is not collected.
    for (const ROUTING_ENTRY* p = pTable->pEntries; p->nSig != Sig_end; ++p) {
        EXPECT_EQ(p->nCode, 0u);
        // Equal first and last identifiers mean that a row serves one identifier, not a range.
        EXPECT_EQ(p->nID, p->nLastID);
        rows.push_back({p->nMessage, p->nID, p->nSig});
    }
    EXPECT_EQ(rows, expected);
    ASSERT_NE(pTable->pfnGetBaseTable, nullptr);
    // Both sides are pointers, so the link must lead to the very same table, not to an equal copy.
    EXPECT_EQ(pTable->pfnGetBaseTable(), base.GetRoutingTable());
}

TEST_F(CKeypadTest, ToneEngineStartsOnceAHundredMillisecondsAfterOpening) {
    std::vector<WAVEOUT_CALL> opensSoon, opensLater;
    Display().Wait(START_MS - 1);
    Display().Call([this, &opensSoon] { opensSoon = Audio().Calls(WAVEOUT_CALL_KIND::Open); });
    // The first reading is at 99 ms and this wait moves the second to 1099 ms. A timer that went
    // on repeating every 100 ms would have had time to open the device again.
    Display().Wait(10 * START_MS);
    Display().Call([this, &opensLater] { opensLater = Audio().Calls(WAVEOUT_CALL_KIND::Open); });
    Run();

    EXPECT_TRUE(opensSoon.empty()) << "the engine must not delay the first frame";
    ASSERT_EQ(opensLater.size(), 1u) << "the start timer fires once";
    EXPECT_EQ(opensLater[0].nTimeMs, START_MS);
    EXPECT_EQ(opensLater[0].result, MMSYSERR_NOERROR);
}

TEST_F(CKeypadTest, EveryHelpRequestStartsAViewerOnTheHelpPage) {
    Display().Key(VK_F1);
    // A viewer that cannot be started changes nothing for the next request.
    Display().Call([this] { m_process.SetResult(FALSE); });
    Display().Key(VK_F1);
    Display().Key(VK_F1);
    std::string shown = "unread";
    Tap("9");
    ReadDisplay(shown);
    Run();

    ASSERT_EQ(m_process.Starts().size(), 3u);
    for (const PROCESS_START& start : m_process.Starts()) {
        EXPECT_EQ(Narrow(start.strProgram), "peghelp.exe");
        EXPECT_EQ(Narrow(start.strCommandLine), "file:Tonquil.htm");
    }
    EXPECT_EQ(shown, "9");
}

TEST_F(CKeypadTest, AboutBoxRunsModallyOverTheKeypad) {
    // Both flags start at the opposite of what is expected, so a step that never ran cannot pass.
    BOOL bEnabledDuring = TRUE, bEnabledAfter = FALSE;
    std::string shown = "unread";
    Display().ClickCommandBar(ID_ABOUT);
    Display().Call([this, &bEnabledDuring] { bEnabledDuring = Dialog().IsWindowEnabled(); });
    Display().Close(); // closes the about box, the active window
    Display().Call([this, &bEnabledAfter] { bEnabledAfter = Dialog().IsWindowEnabled(); });
    Tap("4");
    ReadDisplay(shown);
    Run();

    EXPECT_FALSE(bEnabledDuring);
    EXPECT_TRUE(bEnabledAfter);
    EXPECT_EQ(shown, "4");
}

TEST_F(CKeypadTest, AfterTheAboutBoxTheKeyboardPressesTheKeyThatHadTheFocus) {
    std::string shown = "unread";
    Tap("5"); // the tapped key takes the focus
    Display().ClickCommandBar(ID_ABOUT);
    Display().Key(VK_ESCAPE); // closes the about box
    // Space presses whichever control has the focus. The second "5" appears only if closing the
    // about box gave the focus back to the tapped key.
    Display().Key(VK_SPACE);
    ReadDisplay(shown);
    Run();

    EXPECT_EQ(shown, "55");
}

TEST_F(CKeypadTest, ClosingBeforeTheEngineStartedMakesNoAudioCall) {
    Display().Wait(START_MS / 2);
    Display().Close();
    Run();

    // The list is not filtered by kind, so even a query for the number of devices would fail this.
    EXPECT_TRUE(Audio().Calls().empty());
}

TEST_F(CKeypadTest, ClosingAfterTheEngineStartedReleasesTheDevice) {
    Tap("1");
    WaitForStart();
    // A replay comes first, so the device has been used before the close. Afterwards one
    // descriptor for each key must have been unprepared, and the device closed exactly once.
    Display().ClickCommandBar(IDC_REPLAY);
    Display().Close();
    Run();

    EXPECT_EQ(Audio().OpenDeviceCount(), 0);
    EXPECT_EQ(Audio().Calls(WAVEOUT_CALL_KIND::Close).size(), 1u);
    EXPECT_EQ(Audio().Calls(WAVEOUT_CALL_KIND::UnprepareHeader).size(),
              static_cast<std::size_t>(DTMF_KEY_COUNT));
}

} // namespace
