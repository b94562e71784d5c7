// CBalanceDlg, the main dialog (template 102): an input line, Balance and
// Reset, and a read-only result line. Balance reads the input in textbook
// notation, as varnex-cli does, and shows the balanced equation or what is
// wrong; started as `varnex --strict`, it runs a fresh engine on the input
// text and shows the engine's result or message. Reset empties both lines.
// Esc and the close box end the dialog, and the program.
//
// CAboutDlg is the About box of the system menu; its template (100) and the
// menu item's text (string 101) are not among the resources, so it is never
// shown.
#pragma once

#include "app/resource.h"
#include "platform/mfc.h"

class CAboutDlg : public CDialog {
 public:
  CAboutDlg();
  ~CAboutDlg() override;

  enum { IDD = IDD_ABOUTBOX };

 protected:
  void DoDataExchange(CDataExchange* pDX) override;

  DECLARE_MESSAGE_MAP()
};

class CBalanceDlg : public CDialog {
 public:
  explicit CBalanceDlg(CWnd* pParent = nullptr);
  ~CBalanceDlg() override;

  enum { IDD = IDD_MAIN_DIALOG };

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;

  void OnSysCommand(UINT nID, LPARAM lParam);
  void OnPaint();
  HCURSOR OnQueryDragIcon();
  void OnBalance();
  void OnReset();
  void OnSuggestion();

  HICON m_hIcon;
  CString m_strEquation;  // the input line, control 1000
  CString m_strResult;    // the result line, control 1003

  DECLARE_MESSAGE_MAP()
};
