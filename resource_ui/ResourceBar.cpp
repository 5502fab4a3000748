#include "resource_ui/ResourceBar.h"

#include "core/SystemModule.h"
#include "engine/reflect/TypeBuilder.h"

namespace Quorvanta::UI::ResourceUI {

QV_REGISTER_TYPES(ResourceBar) {
  engine::RegisterClass<ResourceBar>("Quorvanta.UI.ResourceUI.ResourceBar", kSystemModule,
                                     registry);
}

void ResourceBar::Reset() {
  std::lock_guard<std::recursive_mutex> guard(_lock);
  ResourceBar* bar = Refresh();
  if (bar == nullptr) return;
  bar->resourceElement.reset();
  bar->resourceBarData.reset();
}

}  // namespace Quorvanta::UI::ResourceUI
