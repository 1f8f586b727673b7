// The application object and the framework's main.
//
// The per-module state is constant-initialised: it holds its values before any dynamic
// initialisation runs, so an application object in any translation unit, constructed in
// any order, finds it ready to register in.
#include "platform/framework/WinApp.h"

#include "platform/window/MessageLoop.h"

namespace {
constinit MODULE_STATE g_moduleState{};
} // namespace

MODULE_STATE* GetModuleState() { return &g_moduleState; }

CWinApp* GetApp() { return g_moduleState.pCurrentWinApp; }

BEGIN_ROUTING(CWinApp, CCmdTarget)
END_ROUTING()

CWinApp::CWinApp(LPCTSTR) { g_moduleState.pCurrentWinApp = this; }

CWinApp::~CWinApp() {
    if (g_moduleState.pCurrentWinApp == this) g_moduleState.pCurrentWinApp = nullptr;
}

BOOL CWinApp::InitApp() { return TRUE; }

int CWinApp::Run() {
    while (m_pMainWnd && IsWindow(m_pMainWnd->GetSafeHwnd()))
        PumpMessage();
    return 0;
}

int FrameworkMain(HINSTANCE hInstance, HINSTANCE, LPTSTR lpCmdLine, int nCmdShow) {
    g_moduleState.hInstance = hInstance;
    g_moduleState.lpCmdLine = lpCmdLine;
    g_moduleState.nCmdShow = nCmdShow;
    CWinApp* pApp = GetApp();
    if (!pApp) return -1;
    if (!pApp->InitApp()) return 0;
    return pApp->Run();
}
