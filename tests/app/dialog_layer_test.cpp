// The layer's dialogs on their own, with a small dialog of a line and a
// button: templates, data exchange, message maps and the default OK and
// Cancel handling, command routing to the application, and resources.
#include <gtest/gtest.h>

#include "encoding/encoding.h"
#include "platform/headless/headless.h"
#include "platform/mfc.h"

namespace {

using afx::testing::DialogDriver;

// The dialog template ids these tests use. kIdd is the template with a system menu and kIdd + 1 is
// the one without. kIdd + 50 is left out of kDialogs on purpose, so that DoModal can be shown
// failing.
constexpr int kIdd = 900;
constexpr int kIdName = 10;
constexpr int kIdApply = 11;
// Neither NameDialog's map nor TestApp's map names this id, so a WM_COMMAND carrying it goes
// unhandled.
constexpr UINT kIdUnhandled = 0x7000;

constexpr afx::DialogItemTemplate kItems[] = {
    {afx::ControlClass::kEdit, kIdName, nullptr, 40, 7, 100, 14,
     WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, 0},
    {afx::ControlClass::kStatic, -1, u"名称:", 7, 9, 30, 8, WS_CHILD | WS_VISIBLE, 0},
    {afx::ControlClass::kButton, kIdApply, u"应用", 90, 30, 50, 14,
     WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0},
};
// Both templates share kItems. Only the first carries WS_SYSMENU, and the system-menu test relies
// on that difference.
constexpr afx::DialogTemplate kDialogs[] = {
    {kIdd, LANG_CHINESE_SIMPLIFIED_PRC, WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 0, 150, 50,
     u"名称", 9, 0, 0, 0, u"MS Shell Dlg", kItems},
    {kIdd + 1, LANG_CHINESE_SIMPLIFIED_PRC, WS_POPUP | WS_CAPTION, 0, 0, 0, 150, 50, u"无菜单", 9,
     0, 0, 0, u"MS Shell Dlg", kItems},
};
constexpr afx::ResourceModule kModule = {kDialogs, {}, {}, nullptr};

class NameDialog : public CDialog {
 public:
  // The id picks the template, so one class can open either template or fail to open a missing
  // one.
  explicit NameDialog(UINT idd = kIdd) : CDialog(idd) {}
  CString m_name;
  int m_applied = 0;

 protected:
  // The base exchange runs first, then m_name is tied to the edit. The tests show m_name filling
  // the edit on open, the typed text reaching m_name on OK or UpdateData(TRUE), and Cancel leaving
  // m_name as it was.
  void DoDataExchange(CDataExchange* pDX) override {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, kIdName, m_name);
  }
  // UpdateData(TRUE) runs before the count, so the test sees m_name already updated when m_applied
  // becomes 1.
  void OnApply() {
    UpdateData(TRUE);
    ++m_applied;
  }
  DECLARE_MESSAGE_MAP()
};

// clang-format off
BEGIN_MESSAGE_MAP(NameDialog, CDialog)
  ON_BN_CLICKED(kIdApply, OnApply)
END_MESSAGE_MAP()
// clang-format on

class TestApp : public CWinApp {
 public:
  // Stays 0 until a routed ID_HELP command reaches the application.
  UINT m_lastCommand = 0;

 protected:
  void OnHelpCommand() { m_lastCommand = ID_HELP; }
  DECLARE_MESSAGE_MAP()
};

// clang-format off
BEGIN_MESSAGE_MAP(TestApp, CWinApp)
  ON_COMMAND(ID_HELP, OnHelpCommand)
END_MESSAGE_MAP()
// clang-format on

class DialogLayerTest : public ::testing::Test {
 protected:
  void SetUp() override { afx::testing::Reset(); }
  void TearDown() override { afx::testing::Reset(); }
  // Each TEST_F registers kModule for its lifetime. The plain TEST cases below get no registration
  // and register their own.
  afx::ResourceRegistration m_resources{kModule};
};

TEST_F(DialogLayerTest, VariablesFillControlsAndEnterIsDefaultOk) {
  NameDialog dlg;
  // m_name holds the program's GBK text while the driver reads and types UTF-8, so the literal is
  // converted here and again for the comparison at the end.
  dlg.m_name = varnex::encoding::Utf8ToGbk("旧名").c_str();
  // The handler runs inside the next DoModal while the dialog is open. Its expectations are
  // checked before DoModal returns.
  afx::testing::OnNextModal([](DialogDriver& d) {
    EXPECT_EQ(d.Text(kIdName), "旧名");
    EXPECT_EQ(d.FocusedId(), kIdName);
    d.Type(kIdName, "新名字");
    // Focus is still on the edit and no control handles Enter, so Enter ends the dialog as the
    // default OK, and the typed text is saved.
    d.PressEnter();
    EXPECT_TRUE(d.Ended());
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.m_name, varnex::encoding::Utf8ToGbk("新名字").c_str());
}

TEST_F(DialogLayerTest, EscapeAndCloseBoxCancelWithoutTakingTheText) {
  const struct {
    const char* name;
    void (DialogDriver::*action)();
  } cases[] = {
      {"Escape", &DialogDriver::PressEscape},
      {"close box", &DialogDriver::ClickCloseBox},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    NameDialog dlg;
    dlg.m_name = "old";
    // The reference capture lets the lambda read c.action, which changes on each pass of the loop.
    afx::testing::OnNextModal([&](DialogDriver& d) {
      d.Type(kIdName, "new");
      (d.*c.action)();
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // Cancel skips the data exchange, so the typed "new" is dropped.
    EXPECT_EQ(dlg.m_name, "old");
  }
}

TEST_F(DialogLayerTest, DialogHandlesItsCommandsAndPassesOthersToTheApplication) {
  TestApp app;
  // Constructing TestApp makes it the object AfxGetApp returns. Without that, ID_HELP would have
  // nowhere to go.
  ASSERT_EQ(AfxGetApp(), &app);
  NameDialog dlg;
  afx::testing::OnNextModal([&](DialogDriver& d) {
    d.Type(kIdName, "x");
    d.Click(kIdApply);
    EXPECT_EQ(dlg.m_applied, 1);
    EXPECT_EQ(dlg.m_name, "x");
    // NameDialog has no entry for ID_HELP, so the command passes on to TestApp::OnHelpCommand.
    d.Dialog().SendMessage(WM_COMMAND, MAKEWPARAM(ID_HELP, BN_CLICKED));
    EXPECT_EQ(app.m_lastCommand, ID_HELP);
    // Nobody handles this one: nothing happens and the dialog stays.
    d.Dialog().SendMessage(WM_COMMAND, MAKEWPARAM(kIdUnhandled, BN_CLICKED));
    EXPECT_FALSE(d.Ended());
    // Escape ends the modal loop, so DoModal can return.
    d.PressEscape();
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

TEST_F(DialogLayerTest, MissingTemplateOpensNothing) {
  NameDialog dlg(kIdd + 50);
  // With no template found, DoModal returns -1 and no window is ever recorded as opened.
  EXPECT_EQ(dlg.DoModal(), -1);
  EXPECT_TRUE(afx::testing::OpenedDialogs().empty());
}

TEST_F(DialogLayerTest, SystemMenuOnlyWhileTheWindowHasOne) {
  NameDialog withMenu;
  EXPECT_EQ(withMenu.GetSystemMenu(FALSE), nullptr);  // no window yet
  afx::testing::OnNextModal([](DialogDriver& d) {
    CMenu* menu = d.Dialog().GetSystemMenu(FALSE);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->GetMenuItemID(menu->GetMenuItemCount() - 1), SC_CLOSE);
    EXPECT_EQ(d.Dialog().GetSystemMenu(FALSE), menu);
    // What the program appends reaches the window's menu; reverting empties both.
    menu->AppendMenu(MF_STRING, 0x20, "x");
    ASSERT_EQ(d.SystemMenuItems().size(), 1u);
    EXPECT_EQ(d.SystemMenuItems()[0].id, 0x20u);
    // Reverting with TRUE returns nullptr and drops the appended item. A later FALSE call rebuilds
    // the default menu of 3 items.
    EXPECT_EQ(d.Dialog().GetSystemMenu(TRUE), nullptr);
    EXPECT_TRUE(d.SystemMenuItems().empty());
    EXPECT_EQ(d.Dialog().GetSystemMenu(FALSE)->GetMenuItemCount(), 3);
  });
  withMenu.DoModal();

  NameDialog withoutMenu(kIdd + 1);
  afx::testing::OnNextModal(
      [](DialogDriver& d) { EXPECT_EQ(d.Dialog().GetSystemMenu(FALSE), nullptr); });
  // kIdd + 1 lacks WS_SYSMENU, so the open window has no system menu.
  withoutMenu.DoModal();
}

TEST(Resources, LoadStringConvertsToTheProgramsCodePage) {
  constexpr afx::StringResource strings[] = {{7, LANG_CHINESE_SIMPLIFIED_PRC, u"配平"}};
  const afx::ResourceModule module = {{}, {}, strings, nullptr};
  afx::ResourceRegistration registration(module);
  CString s;
  EXPECT_TRUE(s.LoadString(7));
  EXPECT_EQ(s, "\xC5\xE4\xC6\xBD");
  // A missing id returns false and leaves s empty, even though s held text before the call.
  EXPECT_FALSE(s.LoadString(8));
  EXPECT_TRUE(s.IsEmpty());
}

TEST(Resources, LaterModuleIsSearchedFirstWhileRegistered) {
  constexpr afx::StringResource outerStrings[] = {{7, 0, u"outer"}, {8, 0, u"only outer"}};
  constexpr afx::StringResource innerStrings[] = {{7, 0, u"inner"}};
  const afx::ResourceModule outer = {{}, {}, outerStrings, nullptr};
  const afx::ResourceModule inner = {{}, {}, innerStrings, nullptr};
  afx::ResourceRegistration outerRegistration(outer);
  CString s;
  {
    // The registration made later is searched first. Id 8 exists only in outer, so it falls
    // through to outer. Once this scope ends, id 7 comes from outer again.
    afx::ResourceRegistration innerRegistration(inner);
    s.LoadString(7);
    EXPECT_EQ(s, "inner");
    s.LoadString(8);
    EXPECT_EQ(s, "only outer");
  }
  s.LoadString(7);
  EXPECT_EQ(s, "outer");
}

}  // namespace
