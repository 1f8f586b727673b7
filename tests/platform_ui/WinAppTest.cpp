// The application object and the framework's main: registration during static
// initialisation, the start arguments, the start hook and when the loop runs.
#include "platform/framework/WinApp.h"

#include <gtest/gtest.h>

namespace {

class CProbeApp : public CWinApp {
public:
    BOOL m_bInitResult{FALSE};
    int m_nInitCalls{0};
    int m_nRunCalls{0};

    BOOL InitApp() override {
        ++m_nInitCalls;
        return m_bInitResult;
    }
    int Run() override {
        ++m_nRunCalls;
        return 7;
    }
};

// Constructed during dynamic initialisation, like a program's one application object:
// it must find the module state already set up, and stay registered.
CProbeApp g_probeApp;

TEST(WinAppTest, StaticApplicationRegistersInTheModuleStateSetUpBeforeIt) {
    EXPECT_EQ(GetModuleState()->dwVersion, 0x600u);
    EXPECT_EQ(GetApp(), &g_probeApp);
    EXPECT_EQ(GetModuleState()->pCurrentWinApp, &g_probeApp);
}

TEST(WinAppTest, FrameworkMainRecordsTheStartArgumentsAndRunsNoLoopWhenInitAppFails) {
    g_probeApp.m_nInitCalls = g_probeApp.m_nRunCalls = 0;
    g_probeApp.m_bInitResult = FALSE;
    char16_t szCmdLine[] = u"ignored arguments";
    HINSTANCE hInstance = reinterpret_cast<HINSTANCE>(&g_probeApp);
    EXPECT_EQ(FrameworkMain(hInstance, nullptr, szCmdLine, SW_SHOW), 0);
    EXPECT_EQ(g_probeApp.m_nInitCalls, 1);
    EXPECT_EQ(g_probeApp.m_nRunCalls, 0);
    const MODULE_STATE* pState = GetModuleState();
    EXPECT_EQ(pState->hInstance, hInstance);
    EXPECT_EQ(pState->lpCmdLine, szCmdLine);
    EXPECT_EQ(pState->nCmdShow, SW_SHOW);
}

TEST(WinAppTest, FrameworkMainReturnsTheLoopsResultWhenInitAppSucceeds) {
    g_probeApp.m_nInitCalls = g_probeApp.m_nRunCalls = 0;
    g_probeApp.m_bInitResult = TRUE;
    char16_t szCmdLine[] = u"";
    EXPECT_EQ(FrameworkMain(nullptr, nullptr, szCmdLine, SW_SHOW), 7);
    EXPECT_EQ(g_probeApp.m_nInitCalls, 1);
    EXPECT_EQ(g_probeApp.m_nRunCalls, 1);
}

TEST(WinAppTest, BaseLoopEndsAtOnceWithoutAMainWindow) {
    CWinApp& base = g_probeApp;
    EXPECT_EQ(base.CWinApp::Run(), 0);
}

} // namespace
