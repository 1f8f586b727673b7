// The about box: the program's name, build date and icon on the IDD_ABOUTBOX template.
//
// It has no button of its own and no state: the framework's default close handling ends
// it, and every message goes to the framework's default handling.
#pragma once

#include "platform/framework/Dialog.h"

class CAboutDialog : public CDialog {
public:
    explicit CAboutDialog(CWnd* pParent = nullptr);
    ~CAboutDialog() override;

    DECLARE_ROUTING()
};
