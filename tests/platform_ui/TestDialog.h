// The suite's dialog on the test template, and a fixture that runs it headless under
// the virtual clock. Every handler writes one line in the log, so a test reads as what
// happened in what order.
#pragma once

#include "platform/drivers/headless/HeadlessDisplay.h"
#include "platform/drivers/virtual_clock/VirtualClock.h"
#include "platform/framework/Dialog.h"
#include "tests/platform_ui/TestResources.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

class CTestDialog : public CDialog {
public:
    explicit CTestDialog(UINT nIDTemplate = IDD_TEST, CWnd* pParent = nullptr)
        : CDialog(nIDTemplate, pParent), m_nTemplate(nIDTemplate) {}

    UINT m_nTemplate;
    std::vector<std::string> m_log;
    // What a handler does after it logs, by the handler's name: "one", "two", "timer".
    std::map<std::string, std::function<void(CTestDialog&)>> m_then;
    const char16_t* m_apszTips[2]{u"First", u"Second"};

    void Log(const std::string& line);
    void Then(const std::string& name);
    void OnOne();
    void OnTwo();
    void OnThree();
    void OnCommandA();
    void OnCommandB();
    void OnTimer(UINT_PTR nIDEvent);
    BOOL OnHelp(HELPINFO* pInfo);
    void OnSurfaceTap(UINT nFlags, CPoint point);

protected:
    BOOL InitDialog() override;

    DECLARE_ROUTING()
};

class DialogTest : public ::testing::Test {
protected:
    // The current time and its advance since the test began.
    std::uint64_t Now() { return m_clock.NowMs(); }
    std::string Save(const std::string& name); // a screenshot of the active window; its path

    CVirtualClock m_clock;
    CHeadlessDisplay m_display;
    CScopedClock m_clockScope{m_clock};
    CScopedDisplayDriver m_displayScope{m_display.Driver()};
};
