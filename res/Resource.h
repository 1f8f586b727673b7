// Every number by which the program names its resources, controls, commands and timer.
//
// The dialog templates, the toolbar and the icon group are found by these numbers; the
// routing tables map the control and command numbers to handlers.
#pragma once

#include "platform/base/Types.h"

// Dialog templates.
constexpr UINT IDD_TONQUIL_DIALOG = 165; // the keypad
constexpr UINT IDD_ABOUTBOX = 170;

// The command bar's toolbar and its bitmap share one number.
constexpr UINT IDR_COMMANDBAR = 168;

// The program's icon group, shown in the about box.
constexpr UINT IDI_APPICON = 128;

// The one-shot timer that starts the tone engine after the keypad is on screen.
constexpr UINT IDT_START = 165;

// The one-line display of the dialed sequence.
constexpr UINT IDC_DISPLAY = 1014;

// The sixteen key buttons.
constexpr UINT IDC_KEY_1 = 1000;
constexpr UINT IDC_KEY_2 = 1001;
constexpr UINT IDC_KEY_3 = 1002;
constexpr UINT IDC_KEY_4 = 1003;
constexpr UINT IDC_KEY_5 = 1004;
constexpr UINT IDC_KEY_6 = 1005;
constexpr UINT IDC_KEY_7 = 1006;
constexpr UINT IDC_KEY_8 = 1007;
constexpr UINT IDC_KEY_9 = 1008;
constexpr UINT IDC_KEY_STAR = 1009;
constexpr UINT IDC_KEY_0 = 1010;
constexpr UINT IDC_KEY_POUND = 1011;
constexpr UINT IDC_KEY_A = 1012;
constexpr UINT IDC_KEY_B = 1018;
constexpr UINT IDC_KEY_C = 1015;
constexpr UINT IDC_KEY_D = 1016;

// Command-bar buttons.
constexpr UINT ID_ABOUT = 32779;
constexpr UINT IDC_CLEAR = 1017;
constexpr UINT ID_SLOW_REPLAY = 32776;
constexpr UINT IDC_REPLAY = 1013;
constexpr UINT ID_FAST_REPLAY = 32774;

// Keyboard-only commands: Backspace removes the last key.
constexpr UINT ID_BACKSPACE = 32780;

// Controls that are never looked up (the about box's text and icon).
constexpr UINT IDC_STATIC = 65535;
