#include "dialer/AboutDialog.h"

#include "res/Resource.h"

CAboutDialog::CAboutDialog(CWnd* pParent) : CDialog(IDD_ABOUTBOX, pParent) {}

CAboutDialog::~CAboutDialog() = default;

// No rows: the dialog base serves every message.
BEGIN_ROUTING(CAboutDialog, CDialog)
END_ROUTING()
