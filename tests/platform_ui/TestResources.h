// A small dialog, toolbar, bitmap and icon, built here in the standard layouts and
// registered as resources for the suite: a display, three buttons, centred text and an
// icon, and a command bar of two buttons around a separator.
#pragma once

#include "platform/base/Types.h"

// Identifiers of the test resources.
constexpr UINT IDD_TEST = 300;
constexpr UINT IDD_INNER = 301;   // a second dialog, for nested runs
constexpr UINT IDD_MISSING = 399; // no such template
constexpr UINT IDR_TEST_BAR = 310;
constexpr WORD IDI_TEST = 320;

constexpr int IDC_TEXT = 10;
constexpr int IDC_ONE = 11;
constexpr int IDC_TWO = 12;
constexpr int IDC_LINES = 13;
constexpr int IDC_PICTURE = 14;
constexpr int IDC_THREE = 15;
constexpr int ID_CMD_A = 500;
constexpr int ID_CMD_B = 501;

// The test template in dialog units, as the checks compare against it.
struct TEST_ITEM_LAYOUT {
    int nID;
    short x, y, cx, cy;
};
constexpr TEST_ITEM_LAYOUT g_testLayout[] = {
    {IDC_TEXT, 4, 4, 100, 10},   {IDC_ONE, 4, 18, 30, 14},   {IDC_TWO, 38, 18, 30, 14},
    {IDC_THREE, 72, 18, 32, 14}, {IDC_LINES, 4, 36, 70, 20}, {IDC_PICTURE, 80, 36, 20, 20},
};
