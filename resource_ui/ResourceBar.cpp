#include "resource_ui/ResourceBar.h"

#include "core/AdminController.h"
#include "core/SystemModule.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "resource_ui/bar/ResourceBarData.h"
#include "resource_ui/bar/ResourceBarView.h"

namespace Quorvanta::UI::ResourceUI {

QV_REGISTER_TYPES(ResourceBar) {
  engine::RegisterClass<ResourceBar>("Quorvanta.UI.ResourceUI.ResourceBar", kSystemModule,
                                     registry);
}

void ResourceBar::Draw(engine::Transform* contentParent, std::shared_ptr<ResourceBarData> data) {
  resourceBarData = std::move(data);
  if (!resourceBarData) return;
  resourceBarData->contentParent = contentParent;
  // A second load while the bar is drawn only replaces the record.
  if (resourceElement) return;
  ResourceBarView::RegisterTemplate();
  engine::SceneObject* made = engine::Instantiate(
      engine::Resources::LoadTemplate(ResourceBarView::kTemplate), contentParent);
  if (made == nullptr) return;
  auto* view = made->GetComponent<ResourceBarView>();
  if (view == nullptr) view = made->AddComponent<ResourceBarView>();
  resourceElement = view;
  resourceBarData->resourceElement = view;
  view->Draw(resourceBarData);
  DrawChildren(view->contentParent.get());
  AdminController* admin = AdminController::Instance();
  view->OnAdminEditMode(admin != nullptr && admin->adminEditMode());
}

void ResourceBar::DrawChildren(engine::Transform* contentParent) {
  if (!resourceBarData) return;
  for (const auto& child : resourceBarData->children()) {
    if (child) child->Draw(contentParent, true);
  }
}

void ResourceBar::Reset() {
  std::lock_guard<std::recursive_mutex> guard(_lock);
  ResourceBar* bar = Refresh();
  if (bar == nullptr) return;
  bar->resourceElement.reset();
  bar->resourceBarData.reset();
}

}  // namespace Quorvanta::UI::ResourceUI
