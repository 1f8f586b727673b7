// A small dialog for the end-to-end test: a display and three buttons in a real window.
//
// "One" and "Two" append their digit to the display, "Clear" empties it. After each
// command the dialog paints at once and reports the display on stdout, so a test that
// reads the report knows the window already shows it. At start it reports where each
// control is (client pixels), so the test can click them without knowing the font, and
// then "ready" from its first timer tick, which comes only once the window is shown and
// painted.
#include "platform/framework/Dialog.h"
#include "platform/resource/Resources.h"
#include "platform/string/Utf8.h"
#include "res/DialogTemplate.h"

#include <cstdio>
#include <string>

namespace {

constexpr UINT IDD_COUNTER = 100;
constexpr int IDC_COUNT_DISPLAY = 1000;
constexpr int IDC_ONE = 1001;
constexpr int IDC_TWO = 1002;
constexpr int IDC_CLEAR = 1003;
constexpr UINT_PTR IDT_READY = 1;
constexpr UINT READY_DELAY_MS = 1;

// WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT
constexpr DWORD COUNTER_STYLE = 0x80C800C0;
// WS_CHILD | WS_VISIBLE | WS_BORDER | SS_LEFTNOWORDWRAP
constexpr DWORD COUNT_DISPLAY_STYLE = WS_CHILD | WS_VISIBLE | WS_BORDER | SS_LEFTNOWORDWRAP;
constexpr DWORD BUTTON_STYLE = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;

constexpr DIALOG_HEADER COUNTER_DIALOG{COUNTER_STYLE, 0, 0, 90, 40, u"Counter Check", 16, u"Tahoma"};
// clang-format off
constexpr DIALOG_ITEM COUNTER_ITEMS[] = {
    // identifier         class             style                x   y   cx  cy  text
    {IDC_COUNT_DISPLAY, DLG_CLASS_STATIC, COUNT_DISPLAY_STYLE,  3,  3, 84, 12, u""},
    {IDC_ONE,           DLG_CLASS_BUTTON, BUTTON_STYLE,         3, 20, 26, 16, u"One"},
    {IDC_TWO,           DLG_CLASS_BUTTON, BUTTON_STYLE,        32, 20, 26, 16, u"Two"},
    {IDC_CLEAR,         DLG_CLASS_BUTTON, BUTTON_STYLE,        61, 20, 26, 16, u"Clear"},
};
// clang-format on
inline constexpr auto WRITE_COUNTER = [](auto& w) { WriteDialogTemplate(w, COUNTER_DIALOG, COUNTER_ITEMS); };
alignas(4) constexpr auto g_counterTemplate = MakeBytes<MeasureBytes(WRITE_COUNTER)>(WRITE_COUNTER);

const RESOURCE_ENTRY g_counterResources[] = {
    {RT_DIALOG, IDD_COUNTER, LANG_ENGLISH_UK, g_counterTemplate.data(), g_counterTemplate.size()},
};
CResourceModule g_counterModule(g_counterResources);

class CCounterDialog : public CDialog {
public:
    CCounterDialog() : CDialog(IDD_COUNTER) {}

protected:
    BOOL InitDialog() override {
        CDialog::InitDialog();
        for (int nID : {IDC_COUNT_DISPLAY, IDC_ONE, IDC_TWO, IDC_CLEAR}) {
            RECT rc = GetDlgItem(nID)->GetWindowRect();
            std::printf("control %d %d %d %d %d\n", nID, int(rc.left), int(rc.top), int(rc.right),
                        int(rc.bottom));
        }
        std::fflush(stdout);
        SetTimer(IDT_READY, READY_DELAY_MS, nullptr);
        return TRUE;
    }

    void OnReadyTimer(UINT_PTR) {
        KillTimer(IDT_READY);
        std::printf("ready\n");
        std::fflush(stdout);
    }

    void OnOne() { Append(u'1'); }
    void OnTwo() { Append(u'2'); }
    void OnClear() { Show(CString()); }

    DECLARE_ROUTING()

private:
    void Append(char16_t cDigit) {
        CString text = GetDlgItem(IDC_COUNT_DISPLAY)->GetWindowText();
        text += cDigit;
        Show(text);
    }

    void Show(const CString& text) {
        CWnd* pDisplay = GetDlgItem(IDC_COUNT_DISPLAY);
        pDisplay->SetWindowText(text);
        pDisplay->UpdateWindow();
        std::printf("display \"%s\"\n", Utf16ToUtf8(text.Str()).c_str());
        std::fflush(stdout);
    }
};

// clang-format off
BEGIN_ROUTING(CCounterDialog, CDialog)
    ON_COMMAND(IDC_ONE, OnOne)
    ON_COMMAND(IDC_TWO, OnTwo)
    ON_COMMAND(IDC_CLEAR, OnClear)
    ON_TIMER(OnReadyTimer)
END_ROUTING()
// clang-format on

} // namespace

// On the program's own entry, so it runs on the drivers the program runs on.
int WinMain(HINSTANCE, HINSTANCE, LPTSTR, int) {
    CCounterDialog dialog;
    INT_PTR nResult = dialog.DoModal();
    std::printf("result %d\n", int(nResult));
    return 0;
}
