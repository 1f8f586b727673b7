// The program entry and the one application object.
//
// The framework's per-module state is set up before any static object of the program;
// constructing the application object then registers it, and its destruction runs at
// exit, after the framework's main has returned. The command line has no effect.
#include "app/TonquilApp.h"

static CTonquilApp g_theApp;

int WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPTSTR lpCmdLine, int nCmdShow) {
    return FrameworkMain(hInstance, hPrevInstance, lpCmdLine, nCmdShow);
}
