#include "app/suggestion.h"

IMPLEMENT_DYNAMIC(suggestion, CDialog)

suggestion::suggestion(CWnd* pParent) : CDialog(suggestion::IDD, pParent) {}
suggestion::~suggestion() = default;

void suggestion::DoDataExchange(CDataExchange* pDX) { CDialog::DoDataExchange(pDX); }

// clang-format off
BEGIN_MESSAGE_MAP(suggestion, CDialog)
END_MESSAGE_MAP()
// clang-format on
