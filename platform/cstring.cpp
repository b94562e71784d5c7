#include "platform/cstring.h"

#include "encoding/encoding.h"
#include "platform/resources.h"

BOOL CString::LoadString(UINT id) {
  const afx::StringResource* res = afx::FindStringResource(id);
  if (res == nullptr || res->text == nullptr) {
    m_text.clear();
    return FALSE;
  }
  m_text = varnex::encoding::Utf16ToGbk(res->text);
  return TRUE;
}
