// Dialogs built from a template resource, run modally.
#pragma once

#include "platform/framework/CommandBar.h"
#include "platform/framework/Wnd.h"
#include "platform/window/Shortcuts.h"

#include <span>

class CDialog : public CWnd {
public:
    // nIDTemplate names an RT_DIALOG resource in the standard template layout.
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    ~CDialog() override;

    // Creates the window and its controls from the template, calls InitDialog, shows the
    // window and routes messages until EndDialog; then destroys the window and returns
    // the result (-1 if the window could not be created). While it runs, the owner
    // window (the parent, or else the window that was active) is disabled.
    virtual INT_PTR DoModal();
    void EndDialog(int nResult);

    // Valid once the base InitDialog has run, until the window is destroyed.
    CCommandBar* GetCommandBar() { return m_pCommandBar; }

    // The keys that send the dialog a command (the table outlives the dialog); none by
    // default. Taken when DoModal makes the window.
    void SetShortcuts(std::span<const SHORTCUT> shortcuts) { m_shortcuts = shortcuts; }

protected:
    // The base gives the dialog its command bar: a strip above the template's controls,
    // the window growing by its height.
    virtual BOOL InitDialog();
    // The default help handling. Returns TRUE.
    BOOL OnHelpInfo(HELPINFO* pHelpInfo);
    // The default close handling (close request, Escape): EndDialog(IDCANCEL).
    virtual void OnCancel();

    LRESULT DefWindowProc(UINT nMessage, WPARAM wParam, LPARAM lParam) override;

    DECLARE_ROUTING()

private:
    UINT m_nIDTemplate;
    CWnd* m_pParentWnd;
    CCommandBar* m_pCommandBar{nullptr};
    std::span<const SHORTCUT> m_shortcuts;
    bool m_bEnded{false};
    int m_nResult{0};
};
