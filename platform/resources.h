// Resources as data: dialog templates, icon groups, string tables and the
// version block. A program lists its resources in one ResourceModule and
// registers it; the layer finds dialog templates, icons and strings there by
// id, the way a program's resource section is searched.
//
// Texts are UTF-16, as they are in a template or a string table; the layer
// converts them where they are shown or loaded.
#pragma once

#include <span>
#include <utility>

#include "platform/win_types.h"

namespace afx {

// The predefined window classes of dialog items.
enum class ControlClass { kButton, kEdit, kStatic };

struct DialogItemTemplate {
  ControlClass windowClass;
  int id;                // -1 for items nothing refers to
  const char16_t* text;  // nullptr for none
  short x, y, cx, cy;    // dialog units
  DWORD style;
  DWORD exStyle;
};

// An extended dialog template.
struct DialogTemplate {
  UINT id;
  WORD language;
  DWORD style;
  DWORD exStyle;
  short x, y, cx, cy;  // dialog units
  const char16_t* caption;
  WORD pointSize;
  WORD weight;
  BYTE italic;
  BYTE charset;
  const char16_t* typeface;
  std::span<const DialogItemTemplate> items;  // in tab order
};

struct IconImage {
  WORD id;
  int width;
  int height;
  int bitsPerPixel;
  std::span<const unsigned char> png;  // the picture, PNG-encoded
};

struct IconGroup {
  UINT id;
  WORD language;
  std::span<const IconImage> images;
};

struct StringResource {
  UINT id;
  WORD language;
  const char16_t* text;
};

struct VersionInfo {
  WORD fileVersion[4];
  WORD productVersion[4];
  WORD language;
  WORD codePage;
  std::span<const std::pair<const char*, const char*>> strings;  // name, value
};

struct ResourceModule {
  std::span<const DialogTemplate> dialogs;
  std::span<const IconGroup> icons;
  std::span<const StringResource> strings;
  const VersionInfo* version;
};

// Makes a module's resources findable while the object lives. A module
// registered later is searched first, so a test can add to a program's
// resources without changing them.
class ResourceRegistration {
 public:
  explicit ResourceRegistration(const ResourceModule& module);
  ~ResourceRegistration();
  ResourceRegistration(const ResourceRegistration&) = delete;
  ResourceRegistration& operator=(const ResourceRegistration&) = delete;

 private:
  const ResourceModule& m_module;
};

// Each returns nullptr when no registered module has the resource.
const DialogTemplate* FindDialogTemplate(UINT id);
const IconGroup* FindIconGroup(UINT id);
const StringResource* FindStringResource(UINT id);

// An icon handle stands for one image of a group.
HICON IconHandle(const IconImage& image);
const IconImage* IconFromHandle(HICON icon);

}  // namespace afx
