// suggestion: a dialog (template 130) for the user's suggestions. No
// control, menu or accelerator issues its command (1004) and its template is
// not among the resources, so it is never shown.
#pragma once

#include "app/resource.h"
#include "platform/mfc.h"

class suggestion : public CDialog {
  DECLARE_DYNAMIC(suggestion)

 public:
  explicit suggestion(CWnd* pParent = nullptr);
  ~suggestion() override;

  enum { IDD = IDD_SUGGESTION };

 protected:
  void DoDataExchange(CDataExchange* pDX) override;

  DECLARE_MESSAGE_MAP()
};
