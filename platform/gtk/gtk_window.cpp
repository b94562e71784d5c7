// The GTK 3 back end: a dialog template becomes a fixed-size GtkWindow with
// its controls at the template's positions in a GtkFixed, and the user's
// actions on it become the messages of the dialog program.
#include <gtk/gtk.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "encoding/encoding.h"
#include "platform/dialog_units.h"
#include "platform/native.h"
#include "platform/window.h"

namespace afx {
namespace {

// Dialog fonts that are not installed here, and the font that stands in for
// each: one with Chinese glyphs, named so that fontconfig does not choose
// Japanese glyph shapes for the Chinese texts.
constexpr struct {
  std::u16string_view typeface;
  const char* family;
} kFontSubstitutes[] = {
    {u"MS Shell Dlg", "WenQuanYi Micro Hei"},
    {u"MS Shell Dlg 2", "WenQuanYi Micro Hei"},
    {u"MS Sans Serif", "WenQuanYi Micro Hei"},
};

std::string FontFamily(const DialogTemplate& tpl) {
  std::u16string_view typeface = tpl.typeface != nullptr ? tpl.typeface : u"";
  for (const auto& sub : kFontSubstitutes) {
    if (sub.typeface == typeface) return sub.family;
  }
  return varnex::encoding::Utf16ToUtf8(typeface);
}

std::string Utf8(const char16_t* text) {
  return text ? varnex::encoding::Utf16ToUtf8(text) : std::string();
}

// Rules for every dialog: Adwaita's minimum sizes and paddings would
// otherwise make entries and buttons larger than the template says.
constexpr const char* kDialogCss = R"css(
.afx-dialog entry, .afx-dialog button {
  min-height: 0;
  min-width: 0;
  padding-top: 0;
  padding-bottom: 0;
  padding-left: 4px;
  padding-right: 4px;
}
.afx-dialog entry.afx-borderless {
  border: none;
  box-shadow: none;
  background: transparent;
}
)css";

// The dialog font of each template, set once per template.
void StyleTemplate(const DialogTemplate& tpl, const std::string& name) {
  static bool base = false;
  static std::set<UINT> styled;
  GdkScreen* screen = gdk_screen_get_default();
  if (!base) {
    GtkCssProvider* provider = gtk_css_provider_new();
    gtk_css_provider_load_from_data(provider, kDialogCss, -1, nullptr);
    gtk_style_context_add_provider_for_screen(screen, GTK_STYLE_PROVIDER(provider),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(provider);
    base = true;
  }
  if (!styled.insert(tpl.id).second) return;
  std::string css = "#" + name + ", #" + name + " * { font-family: \"" + FontFamily(tpl) +
                    "\", sans-serif; font-size: " + std::to_string(tpl.pointSize) + "pt; }";
  GtkCssProvider* provider = gtk_css_provider_new();
  gtk_css_provider_load_from_data(provider, css.c_str(), -1, nullptr);
  gtk_style_context_add_provider_for_screen(screen, GTK_STYLE_PROVIDER(provider),
                                            GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  g_object_unref(provider);
}

// The dialog font's average character width and height in pixels, measured
// as dialog templates define them.
BaseUnits MeasureBaseUnits(GtkWidget* widget, const DialogTemplate& tpl) {
  PangoFontDescription* font = pango_font_description_new();
  pango_font_description_set_family(font, FontFamily(tpl).c_str());
  pango_font_description_set_size(font, tpl.pointSize * PANGO_SCALE);
  PangoLayout* layout = gtk_widget_create_pango_layout(
      widget, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  pango_layout_set_font_description(layout, font);
  int width = 0;
  pango_layout_get_pixel_size(layout, &width, nullptr);
  PangoFontMetrics* metrics =
      pango_context_get_metrics(pango_layout_get_context(layout), font, nullptr);
  int height = pango_font_metrics_get_ascent(metrics) + pango_font_metrics_get_descent(metrics);
  pango_font_metrics_unref(metrics);
  g_object_unref(layout);
  pango_font_description_free(font);
  return {AverageCharWidth(width), (height + PANGO_SCALE - 1) / PANGO_SCALE};
}

// The decoded picture of an icon image, kept for the program's life.
GdkPixbuf* Pixbuf(HICON icon) {
  static std::map<HICON, GdkPixbuf*> cache;
  if (auto it = cache.find(icon); it != cache.end()) return it->second;
  const IconImage* image = IconFromHandle(icon);
  GdkPixbuf* pixbuf = nullptr;
  if (image != nullptr) {
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
    if (gdk_pixbuf_loader_write(loader, image->png.data(), image->png.size(), nullptr) &&
        gdk_pixbuf_loader_close(loader, nullptr)) {
      pixbuf = GDK_PIXBUF(g_object_ref(gdk_pixbuf_loader_get_pixbuf(loader)));
    }
    g_object_unref(loader);
  }
  cache[icon] = pixbuf;
  return pixbuf;
}

class GtkDialogWindow final : public NativeWindow {
 public:
  GtkDialogWindow(CDialog& owner, const DialogTemplate& tpl, GtkDialogWindow* parent);
  ~GtkDialogWindow() override;

  DWORD GetStyle() const override { return m_template.style; }
  CString GetItemText(int id) const override;
  void SetItemText(int id, const CString& text) override;
  void SetIcon(HICON icon, BOOL big) override;
  void FocusFirstTabStop() override;
  BOOL IsIconic() const override { return m_iconic; }
  CRect GetClientRect() const override;
  void RunModalLoop() override;
  void EndModalLoop() override;
  HDC BeginPaint() override;
  void EndPaint(HDC) override {}
  void DrawIcon(HDC dc, int x, int y, HICON icon) override;
  void PaintDefault() override { m_defaultPaint = true; }

 private:
  GtkWidget* CreateControl(const DialogItemTemplate& item);
  void Command(int id) {
    m_owner.SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED));
  }

  static void OnClicked(GtkButton* button, gpointer self);
  static void OnActivate(GtkEntry* entry, gpointer self);
  static gboolean OnKeyPress(GtkWidget*, GdkEventKey* event, gpointer self);
  static gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer self);
  static gboolean OnDraw(GtkWidget*, cairo_t* cr, gpointer self);
  static gboolean OnWindowState(GtkWidget*, GdkEventWindowState* event, gpointer self);

  CDialog& m_owner;
  const DialogTemplate& m_template;
  GtkWidget* m_window;
  GtkWidget* m_fixed;
  std::map<int, GtkWidget*> m_items;  // controls with an id
  std::vector<GtkWidget*> m_tabStops;
  CRect m_client;
  int m_defaultId = IDOK;
  GMainLoop* m_loop = nullptr;
  bool m_ended = false;
  bool m_iconic = false;
  bool m_defaultPaint = false;
  cairo_t* m_paint = nullptr;
  GdkPixbuf* m_icons[2] = {nullptr, nullptr};  // small, big
};

GtkDialogWindow::GtkDialogWindow(CDialog& owner, const DialogTemplate& tpl, GtkDialogWindow* parent)
    : m_owner(owner), m_template(tpl) {
  std::string name = "afx-dialog-" + std::to_string(tpl.id);
  StyleTemplate(tpl, name);

  m_window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_widget_set_name(m_window, name.c_str());
  gtk_style_context_add_class(gtk_widget_get_style_context(m_window), "afx-dialog");
  gtk_window_set_title(GTK_WINDOW(m_window), Utf8(tpl.caption).c_str());
  gtk_window_set_resizable(GTK_WINDOW(m_window), FALSE);
  gtk_window_set_type_hint(GTK_WINDOW(m_window), GDK_WINDOW_TYPE_HINT_DIALOG);
  if (parent != nullptr) {
    gtk_window_set_transient_for(GTK_WINDOW(m_window), GTK_WINDOW(parent->m_window));
    gtk_window_set_modal(GTK_WINDOW(m_window), TRUE);
  }

  BaseUnits units = MeasureBaseUnits(m_window, tpl);
  CRect size = MapDialogRect(units, tpl.x, tpl.y, tpl.cx, tpl.cy);
  m_client = CRect(0, 0, size.Width(), size.Height());
  gtk_window_move(GTK_WINDOW(m_window), size.left, size.top);

  m_fixed = gtk_fixed_new();
  gtk_widget_set_size_request(m_fixed, m_client.Width(), m_client.Height());
  gtk_container_add(GTK_CONTAINER(m_window), m_fixed);

  // The first item is the topmost: GtkFixed draws later children over earlier ones.
  for (auto it = tpl.items.rbegin(); it != tpl.items.rend(); ++it) {
    CRect r = MapDialogRect(units, it->x, it->y, it->cx, it->cy);
    GtkWidget* widget = CreateControl(*it);
    gtk_widget_set_size_request(widget, r.Width(), r.Height());
    gtk_fixed_put(GTK_FIXED(m_fixed), widget, r.left, r.top);
    if (it->id != -1) m_items[it->id] = widget;
  }
  for (const DialogItemTemplate& item : tpl.items) {
    if (item.style & WS_TABSTOP) m_tabStops.push_back(m_items[item.id]);
    if (item.windowClass == ControlClass::kButton &&
        (item.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
      m_defaultId = item.id;
    }
  }
  // GtkFixed would take its tab order from the screen positions; the
  // template's order is the tab order.
  GList* chain = nullptr;
  for (GtkWidget* w : m_tabStops) chain = g_list_append(chain, w);
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  gtk_container_set_focus_chain(GTK_CONTAINER(m_fixed), chain);
  G_GNUC_END_IGNORE_DEPRECATIONS
  g_list_free(chain);

  g_signal_connect(m_window, "key-press-event", G_CALLBACK(OnKeyPress), this);
  g_signal_connect(m_window, "delete-event", G_CALLBACK(OnDelete), this);
  g_signal_connect(m_window, "draw", G_CALLBACK(OnDraw), this);
  g_signal_connect(m_window, "window-state-event", G_CALLBACK(OnWindowState), this);

  // Only Move and Close, where the window manager honours the hints: the
  // template has no minimise or maximise box and a fixed frame.
  gtk_widget_realize(m_window);
  GdkWindow* gdk = gtk_widget_get_window(m_window);
  gdk_window_set_functions(gdk, static_cast<GdkWMFunction>(GDK_FUNC_MOVE | GDK_FUNC_CLOSE));
  gdk_window_set_decorations(
      gdk, static_cast<GdkWMDecoration>(GDK_DECOR_BORDER | GDK_DECOR_TITLE | GDK_DECOR_MENU));
}

GtkDialogWindow::~GtkDialogWindow() {
  gtk_widget_destroy(m_window);
  if (m_loop != nullptr) g_main_loop_unref(m_loop);
  for (GdkPixbuf* p : m_icons) {
    if (p != nullptr) g_object_unref(p);
  }
}

GtkWidget* GtkDialogWindow::CreateControl(const DialogItemTemplate& item) {
  std::string text = Utf8(item.text);
  switch (item.windowClass) {
    case ControlClass::kEdit: {
      GtkWidget* entry = gtk_entry_new();
      gtk_entry_set_text(GTK_ENTRY(entry), text.c_str());
      // Without this an entry asks for room for about 20 characters.
      gtk_entry_set_width_chars(GTK_ENTRY(entry), 1);
      gtk_editable_set_editable(GTK_EDITABLE(entry), !(item.style & ES_READONLY));
      if (!(item.style & WS_BORDER)) {
        gtk_entry_set_has_frame(GTK_ENTRY(entry), FALSE);
        gtk_style_context_add_class(gtk_widget_get_style_context(entry), "afx-borderless");
      }
      // Enter in a line: the dialog's default command.
      g_signal_connect(entry, "activate", G_CALLBACK(OnActivate), this);
      return entry;
    }
    case ControlClass::kStatic: {
      GtkWidget* label = gtk_label_new(text.c_str());
      gtk_label_set_xalign(GTK_LABEL(label), 0.0f);
      gtk_label_set_yalign(GTK_LABEL(label), 0.0f);
      return label;
    }
    case ControlClass::kButton:
      if ((item.style & BS_TYPEMASK) == BS_GROUPBOX) {
        return gtk_frame_new(text.c_str());
      } else {
        GtkWidget* button = gtk_button_new_with_label(text.c_str());
        g_object_set_data(G_OBJECT(button), "afx-id", GINT_TO_POINTER(item.id));
        g_signal_connect(button, "clicked", G_CALLBACK(OnClicked), this);
        return button;
      }
  }
  return gtk_label_new(nullptr);
}

CString GtkDialogWindow::GetItemText(int id) const {
  auto it = m_items.find(id);
  if (it == m_items.end()) return CString();
  GtkWidget* w = it->second;
  const char* text = nullptr;
  if (GTK_IS_ENTRY(w)) {
    text = gtk_entry_get_text(GTK_ENTRY(w));
  } else if (GTK_IS_LABEL(w)) {
    text = gtk_label_get_text(GTK_LABEL(w));
  } else if (GTK_IS_BUTTON(w)) {
    text = gtk_button_get_label(GTK_BUTTON(w));
  } else if (GTK_IS_FRAME(w)) {
    text = gtk_frame_get_label(GTK_FRAME(w));
  }
  return CString(varnex::encoding::Utf8ToGbk(text != nullptr ? text : ""));
}

void GtkDialogWindow::SetItemText(int id, const CString& text) {
  auto it = m_items.find(id);
  if (it == m_items.end()) return;
  std::string utf8 =
      varnex::encoding::GbkToUtf8(std::string_view(text.GetString(), text.GetLength()));
  GtkWidget* w = it->second;
  if (GTK_IS_ENTRY(w)) {
    gtk_entry_set_text(GTK_ENTRY(w), utf8.c_str());
  } else if (GTK_IS_LABEL(w)) {
    gtk_label_set_text(GTK_LABEL(w), utf8.c_str());
  } else if (GTK_IS_BUTTON(w)) {
    gtk_button_set_label(GTK_BUTTON(w), utf8.c_str());
  } else if (GTK_IS_FRAME(w)) {
    gtk_frame_set_label(GTK_FRAME(w), utf8.c_str());
  }
}

void GtkDialogWindow::SetIcon(HICON icon, BOOL big) {
  GdkPixbuf* pixbuf = Pixbuf(icon);
  GdkPixbuf*& slot = m_icons[big ? 1 : 0];
  if (slot != nullptr) g_object_unref(slot);
  slot = nullptr;
  if (pixbuf != nullptr) {
    slot = big ? GDK_PIXBUF(g_object_ref(pixbuf))
               : gdk_pixbuf_scale_simple(pixbuf, 16, 16, GDK_INTERP_BILINEAR);
  }
  GList* list = nullptr;
  for (GdkPixbuf* p : m_icons) {
    if (p != nullptr) list = g_list_append(list, p);
  }
  gtk_window_set_icon_list(GTK_WINDOW(m_window), list);
  g_list_free(list);
}

void GtkDialogWindow::FocusFirstTabStop() {
  if (!m_tabStops.empty()) gtk_widget_grab_focus(m_tabStops.front());
}

CRect GtkDialogWindow::GetClientRect() const {
  if (!gtk_widget_get_realized(m_fixed)) return m_client;
  return CRect(0, 0, gtk_widget_get_allocated_width(m_fixed),
               gtk_widget_get_allocated_height(m_fixed));
}

void GtkDialogWindow::RunModalLoop() {
  gtk_widget_show_all(m_window);
  if (m_ended) return;
  m_loop = g_main_loop_new(nullptr, FALSE);
  g_main_loop_run(m_loop);
}

void GtkDialogWindow::EndModalLoop() {
  m_ended = true;
  gtk_widget_hide(m_window);
  if (m_loop != nullptr) g_main_loop_quit(m_loop);
}

HDC GtkDialogWindow::BeginPaint() { return reinterpret_cast<HDC>(m_paint); }

void GtkDialogWindow::DrawIcon(HDC dc, int x, int y, HICON icon) {
  cairo_t* cr = reinterpret_cast<cairo_t*>(dc);
  GdkPixbuf* pixbuf = Pixbuf(icon);
  if (cr == nullptr || cr != m_paint || pixbuf == nullptr) return;
  // Drawn at the system's icon size (SM_CXICON by SM_CYICON), whatever the picture's own size.
  int cx = NativeSystemMetric(SM_CXICON);
  int cy = NativeSystemMetric(SM_CYICON);
  GdkPixbuf* scaled = gdk_pixbuf_scale_simple(pixbuf, cx, cy, GDK_INTERP_BILINEAR);
  gdk_cairo_set_source_pixbuf(cr, scaled, x, y);
  cairo_paint(cr);
  g_object_unref(scaled);
}

void GtkDialogWindow::OnClicked(GtkButton* button, gpointer self) {
  static_cast<GtkDialogWindow*>(self)->Command(
      GPOINTER_TO_INT(g_object_get_data(G_OBJECT(button), "afx-id")));
}

void GtkDialogWindow::OnActivate(GtkEntry*, gpointer self) {
  // GtkWindow also activates the focused widget on Space; a line of a dialog
  // reacts to Enter only.
  GdkEvent* event = gtk_get_current_event();
  guint key = 0;
  if (event != nullptr && event->type == GDK_KEY_PRESS) key = event->key.keyval;
  if (event != nullptr) gdk_event_free(event);
  if (key != GDK_KEY_Return && key != GDK_KEY_KP_Enter && key != GDK_KEY_ISO_Enter) return;
  auto* window = static_cast<GtkDialogWindow*>(self);
  window->Command(window->m_defaultId);
}

gboolean GtkDialogWindow::OnKeyPress(GtkWidget*, GdkEventKey* event, gpointer self) {
  // A plain GtkWindow does nothing on Escape; a dialog cancels.
  if (event->keyval != GDK_KEY_Escape) return FALSE;
  static_cast<GtkDialogWindow*>(self)->Command(IDCANCEL);
  return TRUE;
}

gboolean GtkDialogWindow::OnDelete(GtkWidget*, GdkEvent*, gpointer self) {
  // The close box is the system menu's Close; the dialog decides what ends it.
  static_cast<GtkDialogWindow*>(self)->m_owner.SendMessage(WM_SYSCOMMAND, SC_CLOSE);
  return TRUE;
}

gboolean GtkDialogWindow::OnDraw(GtkWidget*, cairo_t* cr, gpointer self) {
  auto* window = static_cast<GtkDialogWindow*>(self);
  window->m_paint = cr;
  window->m_defaultPaint = false;
  window->m_owner.SendMessage(WM_PAINT);
  window->m_paint = nullptr;
  // FALSE lets GTK paint the window and its controls as usual.
  return window->m_defaultPaint ? FALSE : TRUE;
}

gboolean GtkDialogWindow::OnWindowState(GtkWidget*, GdkEventWindowState* event, gpointer self) {
  static_cast<GtkDialogWindow*>(self)->m_iconic =
      (event->new_window_state & GDK_WINDOW_STATE_ICONIFIED) != 0;
  return FALSE;
}

}  // namespace

std::unique_ptr<NativeWindow> CreateNativeDialog(CDialog& owner, const DialogTemplate& tpl,
                                                 NativeWindow* parent) {
  return std::make_unique<GtkDialogWindow>(owner, tpl, static_cast<GtkDialogWindow*>(parent));
}

int NativeSystemMetric(int index) { return index == SM_CXICON || index == SM_CYICON ? 32 : 0; }

}  // namespace afx
