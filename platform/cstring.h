// CString: the 8-bit string of the dialog program. It holds bytes in the
// program's code page (936, GBK) and never converts them; the back end
// converts at its widgets (to UTF-8 for GTK, to UTF-16 for Windows) where
// the text is shown or read.
#pragma once

#include <string>
#include <string_view>

#include "platform/win_types.h"

class CString {
 public:
  CString() = default;
  CString(const char* text)  // NOLINT: implicit, so that a literal passes as a CString
      : m_text(text != nullptr ? text : "") {}
  CString(std::string_view text) : m_text(text) {}  // NOLINT

  CString& operator=(const char* text) {
    m_text = text != nullptr ? text : "";
    return *this;
  }

  int GetLength() const { return static_cast<int>(m_text.size()); }
  BOOL IsEmpty() const { return m_text.empty(); }
  void Empty() { m_text.clear(); }
  const char* GetString() const { return m_text.c_str(); }
  operator LPCTSTR() const { return m_text.c_str(); }  // NOLINT: implicit, for C-string APIs

  // Loads string resource id; FALSE and an empty string when there is none.
  BOOL LoadString(UINT id);

  friend bool operator==(const CString& a, const CString& b) { return a.m_text == b.m_text; }
  friend bool operator==(const CString& a, const char* b) { return a.m_text == b; }

 private:
  std::string m_text;
};
