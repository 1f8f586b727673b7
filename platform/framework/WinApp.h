// The application object and the framework's main.
#pragma once

#include "platform/framework/Routing.h"
#include "platform/framework/Wnd.h"

class CWinApp : public CCmdTarget {
public:
    // Registers this object as the process's one application.
    explicit CWinApp(LPCTSTR lpszAppName = nullptr);
    ~CWinApp() override;

    // The start hook, called once by the framework's main. FALSE: no message loop follows.
    virtual BOOL InitApp();
    // The message loop, run when InitApp returns TRUE; its result is the exit status.
    virtual int Run();

    CWnd* m_pMainWnd{nullptr}; // the main-window slot

    DECLARE_ROUTING()
};

// The framework's per-module state, set up before any static object of the program.
struct MODULE_STATE {
    DWORD dwVersion{0x600};
    CWinApp* pCurrentWinApp{nullptr};
    HINSTANCE hInstance{nullptr};
    LPTSTR lpCmdLine{nullptr};
    int nCmdShow{0};
};
MODULE_STATE* GetModuleState();
CWinApp* GetApp();

// Runs the registered application: records the start arguments, calls InitApp, runs the
// message loop if it returned TRUE. The result is the exit status.
int FrameworkMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPTSTR lpCmdLine, int nCmdShow);

// The program entry, written by the program; the platform's process start calls it with
// the four start arguments.
int WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPTSTR lpCmdLine, int nCmdShow);
