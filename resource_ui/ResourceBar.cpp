#include "resource_ui/ResourceBar.h"

#include <algorithm>

#include "core/SystemModule.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "platform/AdminController.h"
#include "resource_ui/GuideRecordHooks.h"
#include "resource_ui/UIRootLoader.h"
#include "resource_ui/bar/ResourceBarData.h"
#include "resource_ui/bar/ResourceBarView.h"

namespace Quorvanta::UI::ResourceUI {

QV_REGISTER_TYPES(ResourceBar) {
  // The emulation bot reads the bar record by its member name.
  engine::RegisterClass<ResourceBar>("Quorvanta.UI.ResourceUI.ResourceBar", kSystemModule, registry)
      .Field("resourceBarData", ResourceBar::BarDataField())
      .NonPublic();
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
  view->OnAdminEditMode(AdminEditMode());
}

void ResourceBar::DrawChildren(engine::Transform* contentParent) {
  if (!resourceBarData) return;
  WrapProcedureGuideWindow();
  for (const auto& child : resourceBarData->children()) {
    if (child) child->Draw(contentParent, true);
  }
}

void ResourceBar::WrapProcedureGuideWindow() {
  std::shared_ptr<UIData> guide;
  for (const auto& child : resourceBarData->children()) {
    if (GuideRecordHooks::IsGuideWindow(child)) {
      guide = child;
      break;
    }
  }
  UIRootLoader* loader = UIRootLoader::Instance();
  if (!guide || loader == nullptr) return;
  auto button = std::make_shared<ResourceBarButtonData>("Procedure Guide");
  button->hidden(true);
  loader->sceneData.push_back(button);
  resourceBarData->AddChild(*button);
  resourceBarData->DeleteChild(*guide);
  // A bar assembled from stored bars takes their children, and an old stored bar that held
  // the window still lists it: a record's parent is the first record listing it, so the
  // window would keep that bar as parent. It now hangs under the button alone.
  for (const auto& record : loader->sceneData) {
    if (record && record != resourceBarData && std::dynamic_pointer_cast<ResourceBarData>(record))
      record->DeleteChild(*guide);
  }
  button->AddChild(*guide);
}

void ResourceBar::Reset() {
  std::lock_guard<std::recursive_mutex> guard(_lock);
  ResourceBar* bar = Refresh();
  if (bar == nullptr) return;
  bar->resourceElement.reset();
  bar->resourceBarData.reset();
}

}  // namespace Quorvanta::UI::ResourceUI
