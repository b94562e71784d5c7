// The program's resources: dialog template 102, icon group 132 with its one
// image, and the version block. There is no string table, no menu, no
// accelerator table and no template 100 or 130.
#include "app/resource.h"
#include "platform/mfc.h"

namespace {

using afx::ControlClass;

// Dialog template 102. The controls are listed in tab order; positions and
// sizes are dialog units.
constexpr afx::DialogItemTemplate kMainDialogItems[] = {
    {ControlClass::kEdit, IDC_EQUATION, nullptr, 9, 23, 216, 14,
     WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_LEFT | ES_MULTILINE | ES_AUTOHSCROLL, 0},
    {ControlClass::kStatic, -1, u"请输入待配平的化学方程式:", 9, 7, 95, 8,
     WS_CHILD | WS_VISIBLE | WS_GROUP | SS_LEFT, 0},
    {ControlClass::kButton, IDC_BALANCE, u"配平", 153, 79, 50, 13,
     WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0},
    {ControlClass::kButton, IDC_RESET, u"重置", 22, 79, 50, 13,
     WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0},
    {ControlClass::kEdit, IDC_RESULT, nullptr, 9, 55, 213, 15,
     WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL | ES_READONLY, 0},
    {ControlClass::kButton, -1, u"结果", 7, 45, 218, 28, WS_CHILD | WS_VISIBLE | BS_GROUPBOX, 0},
};

constexpr afx::DialogTemplate kDialogs[] = {
    {IDD_MAIN_DIALOG, LANG_CHINESE_SIMPLIFIED_PRC,
     WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_FIXEDSYS,
     WS_EX_APPWINDOW, 0, 0, 239, 99, u"Varnex 化学方程式配平", 9, 0, 0, 0, u"MS Shell Dlg",
     kMainDialogItems},
};

// The application icon: 48 by 48 pixels, 32-bit colour (packaging/varnex.png).
constexpr unsigned char kIconPng[] = {
#include "icon_132.inc"
};

constexpr afx::IconImage kIconImages[] = {{1, 48, 48, 32, kIconPng}};

constexpr afx::IconGroup kIcons[] = {
    {IDR_MAINFRAME, LANG_CHINESE_SIMPLIFIED_PRC, kIconImages},
};

// clang-format off
constexpr std::pair<const char*, const char*> kVersionStrings[] = {
    {"CompanyName", "Varnex"},
    {"FileDescription", "Varnex chemical equation balancer"},
    {"FileVersion", VARNEX_VERSION_QUAD},
    {"InternalName", "Varnex"},
    {"OriginalFilename", "varnex"},
    {"ProductName", "Varnex"},
    {"ProductVersion", VARNEX_VERSION_QUAD},
};
// clang-format on

// The file and product version: the CMake project version (app/CMakeLists.txt).
constexpr afx::VersionInfo kVersion = {
    {VARNEX_VERSION_MAJOR, VARNEX_VERSION_MINOR, VARNEX_VERSION_PATCH, 0},
    {VARNEX_VERSION_MAJOR, VARNEX_VERSION_MINOR, VARNEX_VERSION_PATCH, 0},
    LANG_ENGLISH_US,
    1252,
    kVersionStrings};

constexpr afx::ResourceModule kResources = {kDialogs, kIcons, {}, &kVersion};

const afx::ResourceRegistration registration(kResources);

}  // namespace

// The style words of the template as the compiled resource holds them: the
// flags named above must compose to exactly these numbers (the input line,
// the prompt, the Balance button, the result line, the group box, and the
// dialog itself), so that a flag added or lost shows here.
static_assert(kMainDialogItems[0].style == 0x50810084);
static_assert(kMainDialogItems[1].style == 0x50020000);
static_assert(kMainDialogItems[2].style == 0x50010000);
static_assert(kMainDialogItems[4].style == 0x50010880);
static_assert(kMainDialogItems[5].style == 0x50000007);
static_assert(kDialogs[0].style == 0x90C800C8);
