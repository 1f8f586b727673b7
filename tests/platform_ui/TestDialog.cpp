/*
 * Logs each routed command, timer, help request and surface tap, so that a test can check the
 * order of events. The handlers for One, Two and the timer then look up their name in a map of
 * follow-up actions, which is how a test nests a dialog or sleeps inside a handler. Set-up fills
 * the command bar for the main template only, and the fixture writes screenshots under the build
 * directory.
 */
#include "tests/platform_ui/TestDialog.h"

#include "platform/base/Messages.h"

#include <filesystem>

BEGIN_ROUTING(CTestDialog, CDialog)
ON_COMMAND(IDC_ONE, OnOne)
ON_COMMAND(IDC_TWO, OnTwo)
ON_COMMAND(IDC_THREE, OnThree)
ON_COMMAND(ID_CMD_A, OnCommandA)
ON_COMMAND(ID_CMD_B, OnCommandB)
ON_TIMER(OnTimer)
ON_HELP(OnHelp)
ON_LBUTTONDOWN(OnSurfaceTap)
END_ROUTING()

void CTestDialog::Log(const std::string& line) { m_log.push_back(line); }

void CTestDialog::Then(const std::string& name) {
    // Uses find because [] would insert an empty function, and calling that throws.
    auto it = m_then.find(name);
    if (it != m_then.end()) it->second(*this);
}

void CTestDialog::OnOne() {
    // Logged first, so lines written during a nested run follow it.
    Log("one");
    Then("one");
}
void CTestDialog::OnTwo() {
    Log("two");
    Then("two");
}
void CTestDialog::OnThree() { Log("three"); }
void CTestDialog::OnCommandA() { Log("command A"); }
void CTestDialog::OnCommandB() { Log("command B"); }

void CTestDialog::OnTimer(UINT_PTR nIDEvent) {
    Log("timer " + std::to_string(nIDEvent) + " at " + std::to_string(GetClock().NowMs()));
    Then("timer");
}

BOOL CTestDialog::OnHelp(HELPINFO* pInfo) {
    Log("help " + std::to_string(pInfo->iCtrlId));
    return CDialog::OnHelpInfo(pInfo);
}

void CTestDialog::OnSurfaceTap(UINT nFlags, CPoint point) {
    Log("surface " + std::to_string(nFlags) + " " + std::to_string(point.x) + "," + std::to_string(point.y));
}

BOOL CTestDialog::InitDialog() {
    CDialog::InitDialog();
    if (m_nTemplate != IDD_TEST) return TRUE;
    GetCommandBar()->LoadToolBar(IDR_TEST_BAR);
    GetCommandBar()->SendMessage(TB_SETTOOLTIPS, 2, reinterpret_cast<LPARAM>(m_apszTips));
    return TRUE;
}

std::string DialogTest::Save(const std::string& name) {
    const std::filesystem::path dir =
        std::filesystem::path(TONQUIL_BUILD_DIR) / "screenshots" / "platform_ui";
    std::filesystem::create_directories(dir);
    const std::string path = (dir / (name + ".png")).string();
    EXPECT_TRUE(m_display.SaveScreenshot(path)) << path;
    return path;
}
