// The keypad's lifecycle, its routing table, the display and the replay.
//
// Every handler is reached through the table below, one row per command or message; the
// key and replay handlers are one-line forwarders to AppendKey and Replay. The display
// is looked up by its identifier at each use and never held. The replay's timing rests on
// Sleep alone: the work of marking the display and starting a tone comes on top of the
// tone interval and the gap.
#include "dialer/TonquilDialog.h"

#include "dialer/AboutDialog.h"
#include "dialer/CommandBarLabels.h"
#include "dialer/KeypadShortcuts.h"
#include "platform/base/Clock.h"
#include "platform/process/Process.h"
#include "res/Resource.h"

#include <algorithm>
#include <iterator>

namespace {
// The help viewer and the page it opens, by the names the platform knows them by.
constexpr const char16_t* HELP_VIEWER = u"peghelp.exe";
constexpr char16_t HELP_PAGE[] = u"file:Tonquil.htm";
// How long after the dialog opens the tone engine starts.
constexpr UINT START_DELAY_MS = 100;
} // namespace

CTonquilDialog::CTonquilDialog(CWnd* pParentWnd) : CDialog(IDD_TONQUIL_DIALOG, pParentWnd) {
    SetShortcuts(TONQUIL_SHORTCUTS);
}

CTonquilDialog::~CTonquilDialog() = default;

// The row order is deliberate, letter keys last, and the dialog tests check it row by row: keep it.
// clang-format off
BEGIN_ROUTING(CTonquilDialog, CDialog)
    ON_COMMAND(IDC_KEY_0, OnKey0)
    ON_COMMAND(IDC_KEY_1, OnKey1)
    ON_COMMAND(IDC_KEY_2, OnKey2)
    ON_COMMAND(IDC_KEY_3, OnKey3)
    ON_COMMAND(IDC_KEY_4, OnKey4)
    ON_COMMAND(IDC_KEY_5, OnKey5)
    ON_COMMAND(IDC_KEY_6, OnKey6)
    ON_COMMAND(IDC_KEY_7, OnKey7)
    ON_COMMAND(IDC_KEY_8, OnKey8)
    ON_COMMAND(IDC_KEY_9, OnKey9)
    ON_COMMAND(IDC_KEY_POUND, OnKeyPound)
    ON_COMMAND(IDC_KEY_STAR, OnKeyStar)
    ON_LBUTTONDOWN(OnSurfaceTap)
    ON_COMMAND(IDC_REPLAY, OnReplay)
    ON_COMMAND(ID_SLOW_REPLAY, OnSlowReplay)
    ON_COMMAND(ID_FAST_REPLAY, OnFastReplay)
    ON_COMMAND(IDC_CLEAR, OnClear)
    ON_HELP(OnHelpRequest)
    ON_COMMAND(ID_ABOUT, OnAbout)
    ON_TIMER(OnStartTimer)
    ON_COMMAND(IDC_KEY_A, OnKeyA)
    ON_COMMAND(IDC_KEY_C, OnKeyC)
    ON_COMMAND(IDC_KEY_D, OnKeyD)
    ON_COMMAND(IDC_KEY_B, OnKeyB)
    ON_COMMAND(ID_BACKSPACE, OnBackspace)
END_ROUTING()
// clang-format on

BOOL CTonquilDialog::InitDialog() {
    CDialog::InitDialog();

    CCommandBar* pCommandBar = GetCommandBar();
    pCommandBar->LoadToolBar(IDR_COMMANDBAR);
    pCommandBar->SetLabels(COMMAND_BAR_LABELS);

    // One tip per command-bar button, in button order; the separators have none.
    m_tips.Add(u"About");
    m_tips.Add(u"Clear Display");
    m_tips.Add(u"Slow Replay");
    m_tips.Add(u"Replay");
    m_tips.Add(u"Fast Replay");
    pCommandBar->SendMessage(TB_SETTOOLTIPS, static_cast<WPARAM>(m_tips.GetCount()),
                             reinterpret_cast<LPARAM>(m_tips.GetStrings()));

    SetTimer(IDT_START, START_DELAY_MS, nullptr);
    return TRUE;
}

void CTonquilDialog::OnStartTimer(UINT_PTR) {
    // The timer only delays the start: it must fire once.
    KillTimer(IDT_START);
    m_player.Initialize();
}

BOOL CTonquilDialog::OnHelpRequest(HELPINFO* pHelpInfo) {
    // A new viewer for every request; the dialog neither waits for it nor tracks it.
    // The call takes a writable command line: give it a copy of its own.
    TCHAR szCommandLine[std::size(HELP_PAGE)];
    std::copy(std::begin(HELP_PAGE), std::end(HELP_PAGE), szCommandLine);
    CreateProcess(HELP_VIEWER, szCommandLine, nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, nullptr);
    return CDialog::OnHelpInfo(pHelpInfo);
}

void CTonquilDialog::OnAbout() {
    CAboutDialog dlgAbout;
    dlgAbout.DoModal();
}

// A tap on the dialog's own surface, between the keys, is handled by doing nothing.
void CTonquilDialog::OnSurfaceTap(UINT, CPoint) {}

void CTonquilDialog::AppendKey(char key) {
    m_strDialed += static_cast<char16_t>(key);
    // The display repaints once the dialog is idle again; a tap makes no sound.
    ShowOnDisplay(m_strDialed, false);
}

void CTonquilDialog::OnClear() {
    m_strDialed = u"";
    ShowOnDisplay(m_strDialed, true);
}

// The keyboard's correction: the last key goes, the display catches up once idle.
void CTonquilDialog::OnBackspace() {
    if (m_strDialed.IsEmpty()) return;
    m_strDialed = m_strDialed.Left(m_strDialed.GetLength() - 1);
    ShowOnDisplay(m_strDialed, false);
}

void CTonquilDialog::Replay(DWORD nToneMs) {
    if (m_strDialed.IsEmpty()) return;

    const int nLength = m_strDialed.GetLength();
    for (int i = 0; i < nLength; ++i) {
        // The sounding key in brackets, built anew for each position: the mark follows
        // the position, not the character.
        const CString strProgress =
            m_strDialed.Left(i) + u"[" + m_strDialed.Mid(i, 1) + u"]" + m_strDialed.Right(nLength - i - 1);
        // Painted now: the thread does not return to the message loop until the end.
        ShowOnDisplay(strProgress, true);

        m_player.PlayKey(static_cast<char>(m_strDialed.GetAt(i) & 0xFF));
        Sleep(nToneMs);
        m_player.StopTone();
        Sleep(GAP_MS);
    }
    m_player.StopTone();
    ShowOnDisplay(m_strDialed, true);
}

void CTonquilDialog::ShowOnDisplay(const CString& strText, bool bRepaint) {
    // By handle, so a missing display is a quiet no-op rather than a null object.
    HWND hDisplay = ::GetDlgItem(m_hWnd, IDC_DISPLAY);
    ::SetWindowText(hDisplay, strText);
    if (bRepaint) ::UpdateWindow(hDisplay);
}
