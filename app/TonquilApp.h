// The application object: the root of the process.
//
// Its start hook shows the keypad modally and returns FALSE, so no message loop follows
// and the framework's main returns as soon as the keypad closes.
#pragma once

#include "platform/framework/WinApp.h"

class CTonquilApp : public CWinApp {
public:
    CTonquilApp();
    ~CTonquilApp() override;

    BOOL InitApp() override;

    DECLARE_ROUTING()
};
