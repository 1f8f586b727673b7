/*
 * Gives window classes a default message handler that ignores the message.
 */
#include "platform/window/Control.h"

LRESULT CControl::WndProc(HWND, UINT, WPARAM, LPARAM) { return 0; }
