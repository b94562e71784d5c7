// Windows and dialogs: command targets with message maps, windows that take
// messages, modal dialogs built from templates, data exchange between
// controls and strings, the system menu and the paint device context.
//
// A CWnd does not draw anything itself: while its window exists it holds a
// NativeWindow from the back end (Win32, GTK, or the headless one for tests), which
// makes the widgets and turns the user's actions into messages.
#pragma once

#include <memory>
#include <vector>

#include "platform/cstring.h"
#include "platform/message_map.h"
#include "platform/object.h"
#include "platform/win_types.h"

namespace afx {
class NativeWindow;
}

class CCmdTarget : public CObject {
  DECLARE_DYNAMIC(CCmdTarget)

 public:
  // Runs the handler that the message maps give for command id with
  // notification code; FALSE when there is none.
  virtual BOOL OnCmdMsg(UINT id, UINT code);

 protected:
  static const afx::MessageMap* GetThisMessageMap();
  virtual const afx::MessageMap* GetMessageMap() const;
  // The first entry for the message, searching this class's map, then its bases'.
  const afx::MessageMapEntry* FindMessageEntry(UINT message, UINT code, UINT id) const;
};

class CMenu : public CObject {
  friend class CWnd;

 public:
  BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = nullptr);
  int GetMenuItemCount() const { return static_cast<int>(m_items.size()); }
  // By position: the item's command id (0 for a separator), its flags, its text.
  UINT GetMenuItemID(int nPos) const;
  UINT GetMenuState(int nPos) const;
  CString GetMenuString(int nPos) const;

 private:
  struct Item {
    UINT flags;
    UINT id;
    CString text;
  };
  std::vector<Item> m_items;
  // The window whose system menu this is: items appended later are shown there too.
  afx::NativeWindow* m_systemMenuOf = nullptr;
};

class CWnd;

class CDC : public CObject {
 public:
  HDC GetSafeHdc() const { return m_hDC; }
  BOOL DrawIcon(int x, int y, HICON hIcon);

 protected:
  HDC m_hDC = nullptr;
  CWnd* m_pWnd = nullptr;
};

// Paints a window between its construction and destruction.
class CPaintDC : public CDC {
 public:
  explicit CPaintDC(CWnd* pWnd);
  ~CPaintDC() override;
};

class CDataExchange {
 public:
  CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
      : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}
  BOOL m_bSaveAndValidate;  // TRUE: controls into variables
  CWnd* m_pDlgWnd;
};

// Exchanges the text of control nIDC with value, as the program's 8-bit text.
void DDX_Text(CDataExchange* pDX, int nIDC, CString& value);

class CWnd : public CCmdTarget {
  DECLARE_DYNAMIC(CWnd)

 public:
  CWnd();
  ~CWnd() override;

  // Delivers a message at once, through the message maps.
  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
  // TRUE: controls into the variables; FALSE: variables into the controls.
  BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
  // The window's system menu; nullptr when it has none.
  CMenu* GetSystemMenu(BOOL bRevert);
  // Sets the big or the small icon; returns the one it replaces.
  HICON SetIcon(HICON hIcon, BOOL bBigIcon);
  BOOL IsIconic() const;
  void GetClientRect(LPRECT lpRect) const;

  CString GetDlgItemText(int nID) const;
  void SetDlgItemText(int nID, LPCTSTR lpszString);

  // The back end's window while it exists, else nullptr.
  afx::NativeWindow* GetNativeWindow() const { return m_native.get(); }

 protected:
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // What a message without a handler does.
  virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
  virtual void DoDataExchange(CDataExchange* pDX);

  // The default handling of these messages, for handlers to fall back on.
  void OnSysCommand(UINT nID, LPARAM lParam);
  void OnPaint();

  std::unique_ptr<afx::NativeWindow> m_native;
  std::unique_ptr<CMenu> m_systemMenu;
  HICON m_icons[2] = {nullptr, nullptr};  // small, big
};

class CDialog : public CWnd {
  DECLARE_DYNAMIC(CDialog)

 public:
  explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
  ~CDialog() override;

  // Builds the window from the template, runs it until EndDialog and returns
  // EndDialog's result; -1 when there is no such template.
  virtual INT_PTR DoModal();
  // Ends the modal loop with nResult; the window goes when DoModal returns.
  void EndDialog(int nResult);
  // Called before the window shows: fills the controls from the variables.
  // TRUE: the focus goes to the first control with a tab stop.
  virtual BOOL OnInitDialog();

 protected:
  // Default OK: controls into the variables, then end with IDOK.
  virtual void OnOK();
  // Default Cancel: end with IDCANCEL.
  virtual void OnCancel();

  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // Commands that the dialog does not handle go on to the application
  // (Help among them).
  BOOL OnCmdMsg(UINT id, UINT code) override;

  UINT m_nIDTemplate;
  CWnd* m_pParentWnd;

 private:
  INT_PTR m_nModalResult = -1;
  bool m_bEnded = false;

  DECLARE_MESSAGE_MAP()
};
