#include "platform/headless/headless.h"

#include <deque>
#include <stdexcept>

#include "encoding/encoding.h"

namespace afx {
namespace {

std::deque<std::function<void(testing::DialogDriver&)>>& Scripts() {
  static std::deque<std::function<void(testing::DialogDriver&)>> scripts;
  return scripts;
}

std::vector<UINT>& Opened() {
  static std::vector<UINT> opened;
  return opened;
}

std::map<int, int>& Metrics() {
  static std::map<int, int> metrics;
  return metrics;
}

bool IsPushButton(const DialogItemTemplate& item) {
  DWORD kind = item.style & BS_TYPEMASK;
  return item.windowClass == ControlClass::kButton &&
         (kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON);
}

}  // namespace

std::unique_ptr<NativeWindow> CreateNativeDialog(CDialog& owner, const DialogTemplate& tpl,
                                                 NativeWindow*) {
  return std::make_unique<testing::DialogDriver>(owner, tpl);
}

int NativeSystemMetric(int index) {
  if (auto it = Metrics().find(index); it != Metrics().end()) return it->second;
  return index == SM_CXICON || index == SM_CYICON ? 32 : 0;
}

namespace testing {

DialogDriver::DialogDriver(CDialog& owner, const DialogTemplate& tpl)
    : m_owner(owner), m_template(tpl) {
  for (const DialogItemTemplate& item : tpl.items) {
    if (item.id != -1)
      m_texts[item.id] = varnex::encoding::Utf16ToUtf8(item.text ? item.text : u"");
  }
  CRect size = MapDialogRect(kBaseUnits, 0, 0, tpl.cx, tpl.cy);
  m_client = CRect(0, 0, size.Width(), size.Height());
}

const DialogItemTemplate* DialogDriver::Item(int id) const {
  for (const DialogItemTemplate& item : m_template.items) {
    if (item.id == id) return &item;
  }
  return nullptr;
}

void DialogDriver::Type(int id, std::string_view utf8) {
  const DialogItemTemplate* item = Item(id);
  if (item == nullptr || item->windowClass != ControlClass::kEdit || (item->style & ES_READONLY)) {
    throw std::logic_error("Type: control " + std::to_string(id) + " is not an editable line");
  }
  m_focus = id;
  m_texts[id] = std::string(utf8);
}

void DialogDriver::Click(int id) {
  const DialogItemTemplate* item = Item(id);
  if (item == nullptr || !IsPushButton(*item)) {
    throw std::logic_error("Click: control " + std::to_string(id) + " is not a push button");
  }
  m_focus = id;
  m_owner.SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED));
}

void DialogDriver::PressEnter() {
  if (const DialogItemTemplate* item = Item(m_focus); item != nullptr && IsPushButton(*item)) {
    Click(m_focus);
    return;
  }
  int defaultId = IDOK;
  for (const DialogItemTemplate& item : m_template.items) {
    if (item.windowClass == ControlClass::kButton &&
        (item.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
      defaultId = item.id;
      break;
    }
  }
  m_owner.SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(defaultId), BN_CLICKED));
}

void DialogDriver::PressEscape() {
  m_owner.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED));
}

void DialogDriver::ClickCloseBox() { m_owner.SendMessage(WM_SYSCOMMAND, SC_CLOSE); }

void DialogDriver::Minimize(int clientWidth, int clientHeight) {
  m_iconic = true;
  m_client = CRect(0, 0, clientWidth, clientHeight);
}

void DialogDriver::Paint() { m_owner.SendMessage(WM_PAINT); }

std::string DialogDriver::Text(int id) const {
  auto it = m_texts.find(id);
  return it != m_texts.end() ? it->second : std::string();
}

CString DialogDriver::GetItemText(int id) const {
  return CString(varnex::encoding::Utf8ToGbk(Text(id)));
}

void DialogDriver::SetItemText(int id, const CString& text) {
  if (auto it = m_texts.find(id); it != m_texts.end()) {
    it->second = varnex::encoding::GbkToUtf8(std::string_view(text.GetString(), text.GetLength()));
  }
}

void DialogDriver::AppendSystemMenu(UINT flags, UINT id, const CString& text) {
  m_systemMenuItems.push_back(
      {flags, id,
       varnex::encoding::GbkToUtf8(std::string_view(text.GetString(), text.GetLength()))});
}

void DialogDriver::FocusFirstTabStop() {
  for (const DialogItemTemplate& item : m_template.items) {
    if (item.style & WS_TABSTOP) {
      m_focus = item.id;
      return;
    }
  }
}

void DialogDriver::RunModalLoop() {
  Opened().push_back(m_template.id);
  if (!Scripts().empty()) {
    auto script = std::move(Scripts().front());
    Scripts().pop_front();
    script(*this);
  }
  if (!m_ended) m_owner.EndDialog(IDABORT);
}

HDC DialogDriver::BeginPaint() {
  m_painting = true;
  return reinterpret_cast<HDC>(this);
}

void DialogDriver::EndPaint(HDC) { m_painting = false; }

void DialogDriver::DrawIcon(HDC dc, int x, int y, HICON icon) {
  if (m_painting && dc == reinterpret_cast<HDC>(this)) m_drawnIcons.push_back({icon, x, y});
}

void OnNextModal(std::function<void(DialogDriver&)> script) {
  Scripts().push_back(std::move(script));
}

const std::vector<UINT>& OpenedDialogs() { return Opened(); }

void Reset() {
  Scripts().clear();
  Opened().clear();
  Metrics().clear();
}

void SetSystemMetric(int index, int value) { Metrics()[index] = value; }

}  // namespace testing
}  // namespace afx
