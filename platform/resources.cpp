#include "platform/resources.h"

#include <algorithm>
#include <vector>

namespace afx {
namespace {

// Registered modules, the latest first.
std::vector<const ResourceModule*>& Modules() {
  static std::vector<const ResourceModule*> modules;
  return modules;
}

template <typename T, typename Get>
const T* Find(UINT id, Get get) {
  for (const ResourceModule* module : Modules()) {
    for (const T& res : get(*module)) {
      if (res.id == id) return &res;
    }
  }
  return nullptr;
}

}  // namespace

ResourceRegistration::ResourceRegistration(const ResourceModule& module) : m_module(module) {
  Modules().insert(Modules().begin(), &m_module);
}

ResourceRegistration::~ResourceRegistration() {
  auto& modules = Modules();
  modules.erase(std::remove(modules.begin(), modules.end(), &m_module), modules.end());
}

const DialogTemplate* FindDialogTemplate(UINT id) {
  return Find<DialogTemplate>(id, [](const ResourceModule& m) { return m.dialogs; });
}

const IconGroup* FindIconGroup(UINT id) {
  return Find<IconGroup>(id, [](const ResourceModule& m) { return m.icons; });
}

const StringResource* FindStringResource(UINT id) {
  return Find<StringResource>(id, [](const ResourceModule& m) { return m.strings; });
}

HICON IconHandle(const IconImage& image) {
  return reinterpret_cast<HICON>(const_cast<IconImage*>(&image));
}

const IconImage* IconFromHandle(HICON icon) { return reinterpret_cast<const IconImage*>(icon); }

}  // namespace afx
