// The application object's start hook: the keypad lives only while it runs.
#include "app/TonquilApp.h"

#include "dialer/TonquilDialog.h"

CTonquilApp::CTonquilApp() : CWinApp(nullptr) {}

CTonquilApp::~CTonquilApp() = default;

// The application handles no message itself.
BEGIN_ROUTING(CTonquilApp, CWinApp)
END_ROUTING()

BOOL CTonquilApp::InitApp() {
    {
        CTonquilDialog dlg;
        m_pMainWnd = &dlg;
        // However the run ends, even when the window could not be made, the dialog is
        // destroyed and the process goes on to exit.
        dlg.DoModal();
    }
    // Nothing may reach the destroyed dialog through the slot.
    m_pMainWnd = nullptr;
    return FALSE;
}
