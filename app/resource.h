// Resource, control and command identifiers of the dialog program.
#pragma once

#define IDM_ABOUTBOX 0x0010
#define IDD_ABOUTBOX 100
#define IDS_ABOUTBOX 101
#define IDD_MAIN_DIALOG 102
#define IDD_SUGGESTION 130
#define IDR_MAINFRAME 132
#define IDC_EQUATION 1000
#define IDC_BALANCE 1001
#define IDC_RESET 1002
#define IDC_RESULT 1003
#define IDC_SUGGESTION 1004
