// The main dialog as a user drives it, through the headless back end: each
// test runs CBalanceDlg modally with a script that types, clicks and presses
// keys, and reads the lines back as UTF-8.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/resource.h"
#include "app/suggestion.h"
#include "app/varnex.h"
#include "app/varnexdlg.h"
#include "platform/headless/headless.h"

namespace {

using afx::testing::DialogDriver;

constexpr const char* kEmptyMessage = "方程式不能为空";
constexpr const char* kIllegalMessage = "方程式中存在有非法字符";

// The program started with the given arguments after its name.
void StartWith(std::vector<const char*> arguments) {
  arguments.insert(arguments.begin(), "varnex");
  AfxSetCommandLine(int(arguments.size()), const_cast<char**>(arguments.data()));
}

// Runs the main dialog with script as the user; returns DoModal's result.
INT_PTR RunDialog(std::function<void(DialogDriver&)> script) {
  afx::testing::OnNextModal(std::move(script));
  CBalanceDlg dlg;
  return dlg.DoModal();
}

// The dialog of `varnex --strict`: the engine on the text as typed.
class BalanceDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    afx::testing::Reset();
    StartWith({"--strict"});
  }
  void TearDown() override {
    afx::testing::Reset();
    StartWith({});
  }
  static INT_PTR Run(std::function<void(DialogDriver&)> script) {
    return RunDialog(std::move(script));
  }
};

// The dialog of plain `varnex`: the input read in textbook notation, as
// varnex-cli reads it; text of the strict grammar keeps the engine's answer.
TEST(TextbookDialog, BalanceReadsTextbookNotation) {
  afx::testing::Reset();
  StartWith({});
  const struct {
    const char* input;
    const char* result;
  } cases[] = {
      {"MnO4^- + Fe^2+ + H^+ = Mn^2+ + Fe^3+ + H2O",
       "MnO4^- + 5Fe^2+ + 8H^+ = Mn^2+ + 5Fe^3+ + 4H2O"},
      {"H2 + O2 = H2O", "2H2 + O2 = 2H2O"},
      // Full-width forms, as a Chinese input method types them, come through
      // the window's code page and back.
      {"Ｈ２＋Ｏ２＝Ｈ２Ｏ", "2Ｈ２＋Ｏ２＝2Ｈ２Ｏ"},
      {"CuSO4·5H2O=CuSO4+H2O", "CuSO4·5H2O=CuSO4+5H2O"},
      {"Fe2O3 + CO → Fe + CO2", "Fe2O3 + 3CO → 2Fe + 3CO2"},
      // Text of the strict grammar: the engine's result and message exactly.
      {"KMnO4+HCl=KCl+MnCl2+Cl2+H2O", "2KMnO4+16HCl=2KCl+2MnCl2+5Cl2+8H2O"},
      {"H2O=H2O2", "该式是一个错误的化学方程式，故不可能配平，请检查"},
      {"", kEmptyMessage},
      // Otherwise the message says what is wrong and where.
      {"H2 + Xx = H2Xx", "未知的元素符号：第6个字符处的“Xx”"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    RunDialog([&](DialogDriver& d) {
      d.Type(IDC_EQUATION, c.input);
      d.Click(IDC_BALANCE);
      EXPECT_EQ(d.Text(IDC_RESULT), c.result);
      EXPECT_EQ(d.Text(IDC_EQUATION), c.input);
    });
  }
  afx::testing::Reset();
}

// Only the one argument --strict selects the strict grammar.
TEST(TextbookDialog, CommandLineSelectsTheGrammar) {
  const struct {
    std::vector<const char*> arguments;
    const char* result;
  } cases[] = {
      {{}, "2H2 + O2 = 2H2O"},
      {{"--strict"}, kIllegalMessage},
      {{"--other"}, "2H2 + O2 = 2H2O"},
  };
  for (const auto& c : cases) {
    afx::testing::Reset();
    StartWith(c.arguments);
    RunDialog([&](DialogDriver& d) {
      d.Type(IDC_EQUATION, "H2 + O2 = H2O");
      d.Click(IDC_BALANCE);
      EXPECT_EQ(d.Text(IDC_RESULT), c.result);
    });
  }
  afx::testing::Reset();
  StartWith({});
}

TEST_F(BalanceDialogTest, BalanceShowsResultOrMessageAndKeepsInput) {
  const struct {
    const char* input;
    const char* result;
  } cases[] = {
      {"", kEmptyMessage},
      {"H2+O2=H2O", "2H2+O2=2H2O"},
      {"KMnO4+HCl=KCl+MnCl2+Cl2+H2O", "2KMnO4+16HCl=2KCl+2MnCl2+5Cl2+8H2O"},
      {"Ca(OH)2+HCl=CaCl2+H2O", "Ca(OH)2+2HCl=CaCl2+2H2O"},
      {"H2 +O2=H2O", kIllegalMessage},
      {"Ca(OH2+HCl=CaCl2+H2O", "括号不匹配"},
      // Typed characters that are not ASCII reach the engine as bytes from
      // 0x80 up: a full-width plus, a Chinese character, and one that GBK
      // cannot hold at all, which must not be dropped (H2+O2=H2O would balance).
      {"H2＋O2=H2O", kIllegalMessage},
      {"H2+O2=水", kIllegalMessage},
      {"H2+O2=H2O\U0001F600", kIllegalMessage},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    Run([&](DialogDriver& d) {
      d.Type(IDC_EQUATION, c.input);
      d.Click(IDC_BALANCE);
      EXPECT_EQ(d.Text(IDC_RESULT), c.result);
      EXPECT_EQ(d.Text(IDC_EQUATION), c.input);
      // Each press works on a fresh engine.
      d.Click(IDC_BALANCE);
      EXPECT_EQ(d.Text(IDC_RESULT), c.result);
      EXPECT_FALSE(d.Ended());
    });
  }
}

TEST_F(BalanceDialogTest, RejectedTextReplacesEarlierResult) {
  Run([](DialogDriver& d) {
    d.Type(IDC_EQUATION, "H2+O2=H2O");
    d.Click(IDC_BALANCE);
    ASSERT_EQ(d.Text(IDC_RESULT), "2H2+O2=2H2O");
    d.Type(IDC_EQUATION, "H2+O2=H2O=O2");
    d.Click(IDC_BALANCE);
    EXPECT_EQ(d.Text(IDC_RESULT), "格式错误,输入了多个等于号");
  });
}

TEST_F(BalanceDialogTest, ResetEmptiesBothLines) {
  const struct {
    const char* input;
    const char* shown;  // the result line before Reset
  } cases[] = {
      {"H2+O2=H2O", "2H2+O2=2H2O"},
      {"h2+O2=H2O", "化学元素输入格式错误.例如,大小写错误"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    Run([&](DialogDriver& d) {
      d.Type(IDC_EQUATION, c.input);
      d.Click(IDC_BALANCE);
      ASSERT_EQ(d.Text(IDC_RESULT), c.shown);
      d.Click(IDC_RESET);
      EXPECT_EQ(d.Text(IDC_EQUATION), "");
      EXPECT_EQ(d.Text(IDC_RESULT), "");
      // Balance after Reset sees the emptied line.
      d.Click(IDC_BALANCE);
      EXPECT_EQ(d.Text(IDC_RESULT), kEmptyMessage);
    });
  }
}

// Corrected fault: with the dialog's default IDOK handling, Enter in the
// input line would end the dialog, and the program, throwing the equation away.
TEST_F(BalanceDialogTest, EnterInInputLinePressesBalance) {
  INT_PTR result = Run([](DialogDriver& d) {
    d.Type(IDC_EQUATION, "H2+O2=H2O");
    d.PressEnter();
    EXPECT_FALSE(d.Ended());
    EXPECT_EQ(d.Text(IDC_RESULT), "2H2+O2=2H2O");
    EXPECT_EQ(d.Text(IDC_EQUATION), "H2+O2=H2O");
    d.PressEscape();
  });
  EXPECT_EQ(result, IDCANCEL);
}

TEST_F(BalanceDialogTest, EscapeAndCloseBoxEndTheDialog) {
  const struct {
    const char* name;
    void (DialogDriver::*action)();
  } cases[] = {
      {"Escape", &DialogDriver::PressEscape},
      {"close box", &DialogDriver::ClickCloseBox},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    bool ended = false;
    INT_PTR result = Run([&](DialogDriver& d) {
      d.Type(IDC_EQUATION, "H2+O2=H2O");
      (d.*c.action)();
      ended = d.Ended();
    });
    EXPECT_TRUE(ended);
    EXPECT_EQ(result, IDCANCEL);
  }
}

TEST_F(BalanceDialogTest, StartsWithEmptyLinesFocusOnInputAndTheIcon) {
  Run([](DialogDriver& d) {
    EXPECT_EQ(d.FocusedId(), IDC_EQUATION);
    EXPECT_EQ(d.Text(IDC_EQUATION), "");
    EXPECT_EQ(d.Text(IDC_RESULT), "");
    HICON icon = theApp.LoadIcon(IDR_MAINFRAME);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(d.Icon(TRUE), icon);
    EXPECT_EQ(d.Icon(FALSE), icon);
    const afx::IconImage* image = afx::IconFromHandle(icon);
    EXPECT_EQ(image->width, 48);
    EXPECT_EQ(image->height, 48);
    EXPECT_EQ(image->bitsPerPixel, 32);
    ASSERT_GE(image->png.size(), 8u);
    EXPECT_EQ(image->png[1], 'P');  // a PNG signature: 89 'P' 'N' 'G'
  });
}

// Items a fixed-size window's system menu has before the dialog touches it.
constexpr int kStandardSystemMenuItems = 3;

TEST_F(BalanceDialogTest, SystemMenuGetsNoAboutItemWithoutItsString) {
  Run([](DialogDriver& d) {
    CMenu* menu = d.Dialog().GetSystemMenu(FALSE);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->GetMenuItemCount(), kStandardSystemMenuItems);
    EXPECT_EQ(menu->GetMenuItemID(kStandardSystemMenuItems - 1), SC_CLOSE);
    for (int i = 0; i < menu->GetMenuItemCount(); ++i) {
      EXPECT_NE(menu->GetMenuItemID(i), static_cast<UINT>(IDM_ABOUTBOX));
    }
    EXPECT_TRUE(d.SystemMenuItems().empty());  // the window's menu unchanged too
  });
}

// Resources the program does not have, for the paths they would open.
constexpr afx::StringResource kAboutString[] = {
    {IDS_ABOUTBOX, LANG_CHINESE_SIMPLIFIED_PRC, u"关于 Varnex(&A)..."}};
constexpr afx::DialogItemTemplate kOkItem[] = {
    {afx::ControlClass::kButton, IDOK, u"确定", 10, 10, 50, 14,
     WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0}};
constexpr afx::DialogTemplate kExtraDialogs[] = {
    {IDD_ABOUTBOX, LANG_CHINESE_SIMPLIFIED_PRC, WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 0, 100,
     40, u"关于", 9, 0, 0, 0, u"MS Shell Dlg", kOkItem},
    {IDD_SUGGESTION, LANG_CHINESE_SIMPLIFIED_PRC, WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 0, 100,
     40, u"建议", 9, 0, 0, 0, u"MS Shell Dlg", kOkItem},
};

TEST_F(BalanceDialogTest, AboutItemAppearsOnlyWithItsString) {
  const afx::ResourceModule strings = {{}, {}, kAboutString, nullptr};
  afx::ResourceRegistration withString(strings);
  Run([](DialogDriver& d) {
    CMenu* menu = d.Dialog().GetSystemMenu(FALSE);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->GetMenuItemCount(), kStandardSystemMenuItems + 2);
    EXPECT_EQ(menu->GetMenuState(kStandardSystemMenuItems) & MF_SEPARATOR, MF_SEPARATOR);
    EXPECT_EQ(menu->GetMenuItemID(kStandardSystemMenuItems + 1), static_cast<UINT>(IDM_ABOUTBOX));
    CString expected;
    expected.LoadString(IDS_ABOUTBOX);
    EXPECT_EQ(menu->GetMenuString(kStandardSystemMenuItems + 1), expected);
    // The window's own system menu shows them.
    const auto& shown = d.SystemMenuItems();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].flags & MF_SEPARATOR, MF_SEPARATOR);
    EXPECT_EQ(shown[1].id, static_cast<UINT>(IDM_ABOUTBOX));
    EXPECT_EQ(shown[1].text, "关于 Varnex(&A)...");
  });
}

TEST_F(BalanceDialogTest, SystemCommandsOpenAboutBoxWhenItExists) {
  const struct {
    UINT command;
    bool opensAbout;
  } cases[] = {
      {IDM_ABOUTBOX, true},
      {IDM_ABOUTBOX | 0x000F, true},  // the low four bits are the system's
      {0x0020, false},
      {SC_MOVE, false},
  };
  const afx::ResourceModule dialogs = {kExtraDialogs, {}, {}, nullptr};
  for (bool haveTemplate : {false, true}) {
    std::unique_ptr<afx::ResourceRegistration> registration;
    if (haveTemplate) registration = std::make_unique<afx::ResourceRegistration>(dialogs);
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << "command " << c.command << ", template 100 "
                                      << (haveTemplate ? "present" : "absent"));
      afx::testing::Reset();
      bool stillOpen = false;
      Run([&](DialogDriver& d) {
        afx::testing::OnNextModal([](DialogDriver& about) { about.PressEnter(); });
        d.Dialog().SendMessage(WM_SYSCOMMAND, c.command);
        stillOpen = !d.Ended();
      });
      EXPECT_TRUE(stillOpen);
      std::vector<UINT> expected = {IDD_MAIN_DIALOG};
      if (c.opensAbout && haveTemplate) expected.push_back(IDD_ABOUTBOX);
      EXPECT_EQ(afx::testing::OpenedDialogs(), expected);
    }
  }
}

TEST_F(BalanceDialogTest, SuggestionCommandOpensItsDialogOnlyWithItsTemplate) {
  const afx::ResourceModule dialogs = {kExtraDialogs, {}, {}, nullptr};
  for (bool haveTemplate : {false, true}) {
    SCOPED_TRACE(haveTemplate ? "template 130 present" : "template 130 absent");
    std::unique_ptr<afx::ResourceRegistration> registration;
    if (haveTemplate) registration = std::make_unique<afx::ResourceRegistration>(dialogs);
    afx::testing::Reset();
    Run([](DialogDriver& d) {
      afx::testing::OnNextModal([](DialogDriver& s) {
        EXPECT_TRUE(s.Dialog().IsKindOf(RUNTIME_CLASS(suggestion)));
        s.PressEscape();
      });
      d.Type(IDC_EQUATION, "H2+O2=H2O");
      d.Dialog().SendMessage(WM_COMMAND, MAKEWPARAM(IDC_SUGGESTION, BN_CLICKED));
      // The main dialog carries on after the nested loop.
      EXPECT_FALSE(d.Ended());
      d.Click(IDC_BALANCE);
      EXPECT_EQ(d.Text(IDC_RESULT), "2H2+O2=2H2O");
    });
    std::vector<UINT> expected = {IDD_MAIN_DIALOG};
    if (haveTemplate) expected.push_back(IDD_SUGGESTION);
    EXPECT_EQ(afx::testing::OpenedDialogs(), expected);
  }
}

TEST_F(BalanceDialogTest, MinimisedWindowDrawsIconCentredTruncatingTowardZero) {
  const struct {
    int clientWidth, clientHeight, iconWidth, iconHeight;
    int x, y;
  } cases[] = {
      {20, 20, 32, 32, -5, -5},  // (20 - 32 + 1) / 2 is -5, not -6
      {19, 21, 32, 32, -6, -5},
      {100, 60, 32, 32, 34, 14},
      {100, 60, 48, 16, 26, 22},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.clientWidth << "x" << c.clientHeight << ", icon "
                                    << c.iconWidth << "x" << c.iconHeight);
    afx::testing::SetSystemMetric(SM_CXICON, c.iconWidth);
    afx::testing::SetSystemMetric(SM_CYICON, c.iconHeight);
    Run([&](DialogDriver& d) {
      d.Minimize(c.clientWidth, c.clientHeight);
      d.Paint();
      ASSERT_EQ(d.DrawnIcons().size(), 1u);
      EXPECT_EQ(d.DrawnIcons()[0].x, c.x);
      EXPECT_EQ(d.DrawnIcons()[0].y, c.y);
      EXPECT_EQ(d.DrawnIcons()[0].icon, theApp.LoadIcon(IDR_MAINFRAME));
      EXPECT_EQ(d.DefaultPaints(), 0);
      // The icon also stands for the window while it is dragged.
      EXPECT_EQ(d.Dialog().SendMessage(WM_QUERYDRAGICON),
                reinterpret_cast<LRESULT>(theApp.LoadIcon(IDR_MAINFRAME)));
    });
  }
}

TEST_F(BalanceDialogTest, RestoredWindowPaintsAsUsual) {
  Run([](DialogDriver& d) {
    d.Paint();
    EXPECT_TRUE(d.DrawnIcons().empty());
    EXPECT_EQ(d.DefaultPaints(), 1);
  });
}

TEST(RunTimeClass, SuggestionReportsItsOwnClassOthersTheirBase) {
  suggestion s;
  const CRuntimeClass* cls = s.GetRuntimeClass();
  EXPECT_STREQ(cls->m_lpszClassName, "suggestion");
  EXPECT_EQ(cls, RUNTIME_CLASS(suggestion));
  EXPECT_EQ(cls->m_pBaseClass, RUNTIME_CLASS(CDialog));
  EXPECT_EQ(cls->m_pfnCreateObject, nullptr);  // no dynamic creation
  EXPECT_EQ(cls->m_wSchema, 0xFFFFu);          // no serialisation
  EXPECT_TRUE(s.IsKindOf(RUNTIME_CLASS(CDialog)));
  EXPECT_TRUE(s.IsKindOf(RUNTIME_CLASS(CWnd)));
  EXPECT_TRUE(s.IsKindOf(RUNTIME_CLASS(CObject)));

  CBalanceDlg main;
  CAboutDlg about;
  EXPECT_EQ(main.GetRuntimeClass(), RUNTIME_CLASS(CDialog));
  EXPECT_EQ(about.GetRuntimeClass(), RUNTIME_CLASS(CDialog));
  EXPECT_FALSE(main.IsKindOf(RUNTIME_CLASS(suggestion)));
}

TEST_F(BalanceDialogTest, InitInstanceRunsMainDialogThenEndsProgram) {
  ASSERT_EQ(AfxGetApp(), &theApp);
  CWnd* mainWindow = nullptr;
  afx::testing::OnNextModal([&](DialogDriver& d) {
    mainWindow = &d.Dialog();
    EXPECT_EQ(theApp.m_pMainWnd, &d.Dialog());
    d.Type(IDC_EQUATION, "H2+O2=H2O");
    d.Click(IDC_BALANCE);
    EXPECT_EQ(d.Text(IDC_RESULT), "2H2+O2=2H2O");
    d.PressEscape();
  });
  EXPECT_EQ(theApp.InitInstance(), FALSE);
  EXPECT_NE(mainWindow, nullptr);
  EXPECT_EQ(afx::testing::OpenedDialogs(), std::vector<UINT>{IDD_MAIN_DIALOG});
  theApp.m_pMainWnd = nullptr;
}

}  // namespace
