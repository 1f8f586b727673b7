// The dialog the start-up benchmark opens: the keypad's own template (a display and
// sixteen keys, seventeen controls) with the base command bar, run modally on the
// program's entry and drivers and nothing else, so the figure is the window system's own.
#include "platform/framework/Dialog.h"
#include "res/Resource.h"

int WinMain(HINSTANCE, HINSTANCE, LPTSTR, int) {
    CDialog dialog(IDD_TONQUIL_DIALOG);
    return dialog.DoModal() < 0 ? 1 : 0;
}
