// The application shell: the start hook runs the keypad modally, destroys it and lets
// the framework's main return; the application object outlives the keypad.
#include "app/TonquilApp.h"
#include "platform/window/DisplayDriver.h"
#include "tests/dialer/KeypadFixture.h"

namespace {

// The application as the program has it, with its start hook's result and its
// destruction made observable.
class CObservedApp final : public CTonquilApp {
public:
    // The counters are references to the test's own variables because they are read after this
    // object is gone.
    CObservedApp(int& nDestroyed, std::size_t& nClosesAtDestruction, CFakeWaveOut& audio)
        : m_nDestroyed(nDestroyed), m_nClosesAtDestruction(nClosesAtDestruction), m_audio(audio) {}
    ~CObservedApp() override {
        ++m_nDestroyed;
        // A derived destructor's body runs before its bases are destroyed, so this counts the
        // closes made before the application's own teardown begins.
        m_nClosesAtDestruction = m_audio.Calls(WAVEOUT_CALL_KIND::Close).size();
    }
    BOOL InitApp() override {
        // Returns only when the keypad's modal run is over, so the slot copied on the next line
        // shows what the run left behind.
        m_bResult = CTonquilApp::InitApp();
        m_pMainWndAfter = m_pMainWnd;
        return m_bResult;
    }

    // These start at values the tests do not expect, TRUE and a non-null pointer, so a hook that
    // never ran cannot pass. The made-up pointer is only compared, never followed.
    BOOL m_bResult{TRUE};
    CWnd* m_pMainWndAfter{reinterpret_cast<CWnd*>(1)};

private:
    int& m_nDestroyed;
    std::size_t& m_nClosesAtDestruction;
    CFakeWaveOut& m_audio;
};

TEST_F(CKeypadTest, StartHookRunsTheKeypadAndTheAppIsDestroyedOnceAfterIt) {
    int nDestroyed = 0;
    std::size_t nClosesAtDestruction = 0;
    bool bMainWndIsKeypad = false;
    std::string shown = "unread";
    int nExit = -1;
    BOOL bResult = TRUE;
    CWnd* pMainWndAfter = nullptr;
    {
        // The inner block sets the application's lifetime: nDestroyed must still be 0 after
        // FrameworkMain returns and 1 once the block has closed.
        CObservedApp app(nDestroyed, nClosesAtDestruction, Audio());
        WaitForStart();
        Display().Call([&] {
            CWnd* pMain = GetApp()->m_pMainWnd;
            // The main window is recognised as the keypad by its having a display control.
            bMainWndIsKeypad = pMain && ::GetDlgItem(pMain->m_hWnd, IDC_DISPLAY) != nullptr;
        });
        // The keypad starts empty whatever the command line says.
        Display().Call(
            [&] { shown = Narrow(GetApp()->m_pMainWnd->GetDlgItem(IDC_DISPLAY)->GetWindowText()); });
        Display().Close();

        // Holds digits on purpose: if the keypad took its number from the command line, the
        // display read above would not be empty.
        TCHAR szCmdLine[] = u"5551234 --speed fast";
        nExit = FrameworkMain(nullptr, nullptr, szCmdLine, SW_SHOW);
        // Copied out now, as app no longer exists when the results are checked.
        bResult = app.m_bResult;
        pMainWndAfter = app.m_pMainWndAfter;
        EXPECT_EQ(nDestroyed, 0);
    }

    // FALSE is the normal result of the hook, not an error; the exit code is still 0.
    EXPECT_EQ(bResult, FALSE);
    EXPECT_EQ(nExit, 0);
    EXPECT_TRUE(bMainWndIsKeypad);
    EXPECT_EQ(pMainWndAfter, nullptr) << "nothing may reach the destroyed keypad through the slot";
    EXPECT_EQ(shown, "");
    EXPECT_EQ(nDestroyed, 1);
    EXPECT_EQ(nClosesAtDestruction, 1u) << "the keypad, and with it the audio device, went first";
}

// A display that cannot make windows; everything else is the headless display's.
class CNoWindowDisplay final : public CDisplayDriver {
public:
    explicit CNoWindowDisplay(CDisplayDriver& inner) : m_inner(inner) {}
    // Answers 0, no surface, without asking the inner driver, which therefore has nothing to show
    // or paint. The other calls are passed on unchanged.
    SURFACE_ID CreateSurface(std::u16string_view, int, int) override { return 0; }
    void ShowSurface(SURFACE_ID id) override { m_inner.ShowSurface(id); }
    void DestroySurface(SURFACE_ID id) override { m_inner.DestroySurface(id); }
    CPainter& BeginPaint(SURFACE_ID id) override { return m_inner.BeginPaint(id); }
    void Present(SURFACE_ID id) override { m_inner.Present(id); }
    FONT_METRICS GetFontMetrics(const FONT_SPEC& font) override { return m_inner.GetFontMetrics(font); }
    std::optional<INPUT_EVENT> WaitInput(std::uint64_t nDeadlineMs) override {
        return m_inner.WaitInput(nDeadlineMs);
    }

private:
    CDisplayDriver& m_inner;
};

TEST_F(CKeypadTest, KeypadThatCannotOpenEndsTheRunSilently) {
    // Wraps the fixture's own driver and is declared before the scope that installs it, so it is
    // still there when the scope ends.
    CNoWindowDisplay display(Display().Driver());
    CScopedDisplayDriver displayScope(display);
    int nDestroyed = 0;
    std::size_t nCloses = 0;
    int nExit = -1;
    {
        CObservedApp app(nDestroyed, nCloses, Audio());
        TCHAR szCmdLine[] = u"";
        nExit = FrameworkMain(nullptr, nullptr, szCmdLine, SW_SHOW);
        // The same result and exit code as after an ordinary run. What tells the two apart is
        // below: no audio call was made and nothing was painted.
        EXPECT_EQ(app.m_bResult, FALSE);
        EXPECT_EQ(app.m_pMainWndAfter, nullptr);
    }
    EXPECT_EQ(nExit, 0);
    EXPECT_EQ(nDestroyed, 1);
    EXPECT_TRUE(Audio().Calls().empty());
    EXPECT_TRUE(Display().Paints().empty()) << "no window was made, so none was painted";
}

} // namespace
