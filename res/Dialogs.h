// The two dialog templates: the keypad and the about box, one row per control.
//
// Positions and sizes are dialog units. The keypad's keys form a grid of four rows,
// "1 2 3 A", "4 5 6 B", "7 8 9 C", "* 0 # D", columns 19 units apart and rows 17 units
// apart; the display spans the grid above it and shows its text flush left on one line,
// cut off at its right edge.
#pragma once

#include "res/DialogTemplate.h"
#include "res/Resource.h"

// WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT; not visible until the
// modal run shows it.
constexpr DWORD DIALOG_STYLE = 0x80C800C0;
// WS_CHILD | WS_VISIBLE | WS_BORDER | WS_GROUP | SS_LEFTNOWORDWRAP
constexpr DWORD DISPLAY_STYLE = 0x5082000C;
// WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON
constexpr DWORD KEY_STYLE = 0x50010000;
// WS_CHILD | WS_VISIBLE | WS_GROUP | SS_CENTER
constexpr DWORD ABOUT_TEXT_STYLE = 0x50020001;
// WS_CHILD | WS_VISIBLE | SS_ICON
constexpr DWORD ABOUT_ICON_STYLE = 0x50000003;

constexpr DIALOG_HEADER TONQUIL_DIALOG{DIALOG_STYLE, 0, 0, 80, 86, u"Tonquil", 16, u"Tahoma"};

// clang-format off
constexpr DIALOG_ITEM TONQUIL_DIALOG_ITEMS[] = {
    // identifier           class             style          x   y   cx  cy  text
    {IDC_DISPLAY,   DLG_CLASS_STATIC, DISPLAY_STYLE,  3,  3, 74, 11, u""},
    {IDC_KEY_1,     DLG_CLASS_BUTTON, KEY_STYLE,      3, 16, 17, 16, u"1"},
    {IDC_KEY_2,     DLG_CLASS_BUTTON, KEY_STYLE,     22, 16, 17, 16, u"2"},
    {IDC_KEY_3,     DLG_CLASS_BUTTON, KEY_STYLE,     41, 16, 17, 16, u"3"},
    {IDC_KEY_A,     DLG_CLASS_BUTTON, KEY_STYLE,     60, 16, 17, 16, u"A"},
    {IDC_KEY_4,     DLG_CLASS_BUTTON, KEY_STYLE,      3, 33, 17, 16, u"4"},
    {IDC_KEY_5,     DLG_CLASS_BUTTON, KEY_STYLE,     22, 33, 17, 16, u"5"},
    {IDC_KEY_6,     DLG_CLASS_BUTTON, KEY_STYLE,     41, 33, 17, 16, u"6"},
    {IDC_KEY_B,     DLG_CLASS_BUTTON, KEY_STYLE,     60, 33, 17, 16, u"B"},
    {IDC_KEY_7,     DLG_CLASS_BUTTON, KEY_STYLE,      3, 50, 17, 16, u"7"},
    {IDC_KEY_8,     DLG_CLASS_BUTTON, KEY_STYLE,     22, 50, 17, 16, u"8"},
    {IDC_KEY_9,     DLG_CLASS_BUTTON, KEY_STYLE,     41, 50, 17, 16, u"9"},
    {IDC_KEY_C,     DLG_CLASS_BUTTON, KEY_STYLE,     60, 50, 17, 16, u"C"},
    {IDC_KEY_STAR,  DLG_CLASS_BUTTON, KEY_STYLE,      3, 67, 17, 16, u"*"},
    {IDC_KEY_0,     DLG_CLASS_BUTTON, KEY_STYLE,     22, 67, 17, 16, u"0"},
    {IDC_KEY_POUND, DLG_CLASS_BUTTON, KEY_STYLE,     41, 67, 17, 16, u"#"},
    {IDC_KEY_D,     DLG_CLASS_BUTTON, KEY_STYLE,     60, 67, 17, 16, u"D"},
};
// clang-format on

constexpr DIALOG_HEADER ABOUT_DIALOG{DIALOG_STYLE, 0, 0, 140, 151, u"Dialog", 8, u"System"};

// One line per carriage return, each shown centred.
constexpr std::u16string_view ABOUT_TEXT = u"Tonquil v1.04\r"
                                           u"Build Date: 31-Dec-2002\r"
                                           u"\r"
                                           u"DTMF keypad\r"
                                           u"Tap keys, then replay\r"
                                           u"Copyright (C) 2002";

// clang-format off
constexpr DIALOG_ITEM ABOUT_DIALOG_ITEMS[] = {
    // identifier        class             style              x   y   cx   cy  text
    {IDC_STATIC, DLG_CLASS_STATIC, ABOUT_TEXT_STYLE,  7, 53, 122, 69, ABOUT_TEXT},
    {IDC_STATIC, DLG_CLASS_STATIC, ABOUT_ICON_STYLE, 58, 26,  20, 20, u"", IDI_APPICON},
};
// clang-format on

inline constexpr auto WRITE_TONQUIL_DIALOG = [](auto& w) {
    WriteDialogTemplate(w, TONQUIL_DIALOG, TONQUIL_DIALOG_ITEMS);
};
inline constexpr auto WRITE_ABOUT_DIALOG = [](auto& w) {
    WriteDialogTemplate(w, ABOUT_DIALOG, ABOUT_DIALOG_ITEMS);
};

alignas(4) inline constexpr auto g_tonquilDialogTemplate =
    MakeBytes<MeasureBytes(WRITE_TONQUIL_DIALOG)>(WRITE_TONQUIL_DIALOG);
alignas(4) inline constexpr auto g_aboutDialogTemplate =
    MakeBytes<MeasureBytes(WRITE_ABOUT_DIALOG)>(WRITE_ABOUT_DIALOG);
