#include "resource_ui/ResourceBar.h"

#include "core/SystemModule.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "resource_ui/bar/ResourceBarData.h"

namespace Quorvanta::UI::ResourceUI {

QV_REGISTER_TYPES(ResourceBar) {
  engine::RegisterClass<ResourceBar>("Quorvanta.UI.ResourceUI.ResourceBar", kSystemModule,
                                     registry);
}

void ResourceBar::Draw(engine::Transform* contentParent, std::shared_ptr<ResourceBarData> data) {
  resourceBarData = std::move(data);
  if (resourceBarData) resourceBarData->contentParent = contentParent;
}

void ResourceBar::Reset() {
  std::lock_guard<std::recursive_mutex> guard(_lock);
  ResourceBar* bar = Refresh();
  if (bar == nullptr) return;
  bar->resourceElement.reset();
  bar->resourceBarData.reset();
}

}  // namespace Quorvanta::UI::ResourceUI
