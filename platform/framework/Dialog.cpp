// The modal run: the dialog window and its controls come from the template; the base
// initialisation adds the command bar; the owner is disabled while the run turns the
// message loop; the window is destroyed before DoModal returns the result.
#include "platform/framework/Dialog.h"

#include "platform/resource/Resources.h"
#include "platform/window/BusySleep.h"
#include "platform/window/DialogControl.h"
#include "platform/window/DialogWindow.h"
#include "platform/window/MessageLoop.h"
#include "platform/window/WindowSystem.h"

#include <memory>

BEGIN_ROUTING(CDialog, CWnd)
ON_HELP(OnHelpInfo)
END_ROUTING()

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd) : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd) {}

CDialog::~CDialog() = default;

INT_PTR CDialog::DoModal() {
    const std::optional<DIALOG_TEMPLATE> dialog =
        ParseDialogTemplate(FindResource(RT_DIALOG, static_cast<WORD>(m_nIDTemplate)));
    if (!dialog) return -1;
    CWindowSystem& windows = GetWindowSystem();
    HWND hOwner = m_pParentWnd ? m_pParentWnd->GetSafeHwnd() : windows.ActiveWindow();
    HWND hDlg = CreateDialogWindow(*dialog);
    if (!hDlg) return -1;
    Attach(hDlg);
    windows.Find(hDlg)->shortcuts = m_shortcuts;
    windows.Find(hDlg)->hOwner = hOwner;
    m_bEnded = false;
    m_nResult = IDCANCEL;
    // TRUE from the hook: the first tab stop takes the focus; FALSE: the hook set it.
    if (InitDialog()) windows.SetFocus(FirstTabStop(m_hWnd));
    const bool bDisableOwner = hOwner && ::IsWindow(hOwner) && CWnd::FromHandle(hOwner)->IsWindowEnabled();
    if (bDisableOwner) windows.Enable(hOwner, false);
    const bool bShown = windows.Show(m_hWnd);
    if (bShown) UpdateWindow();
    {
        // The handlers' sleeps keep answering the desktop while they hold the loop.
        CScopedBusySleep busySleep;
        while (bShown && !m_bEnded && IsWindow(m_hWnd))
            PumpMessage();
    }
    if (bDisableOwner) windows.Enable(hOwner, true);
    windows.DestroyWindow(m_hWnd);
    // The owner takes the keyboard back: with no window manager to hand it over, it
    // would go nowhere.
    windows.Activate(hOwner);
    m_pCommandBar = nullptr;
    return bShown ? m_nResult : -1;
}

void CDialog::EndDialog(int nResult) {
    m_nResult = nResult;
    m_bEnded = true;
}

BOOL CDialog::InitDialog() {
    // The bar belongs to its window: it goes when the window does.
    m_pCommandBar =
        static_cast<CCommandBar*>(AttachLasting(AddCommandBar(m_hWnd), std::make_unique<CCommandBar>()));
    return TRUE;
}

BOOL CDialog::OnHelpInfo(HELPINFO*) { return TRUE; }

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

LRESULT CDialog::DefWindowProc(UINT nMessage, WPARAM wParam, LPARAM lParam) {
    if (nMessage == WM_CLOSE || (nMessage == WM_COMMAND && LOWORD(wParam) == IDCANCEL)) {
        OnCancel();
        return 0;
    }
    return CWnd::DefWindowProc(nMessage, wParam, lParam);
}
