#include "resource_ui/bar/ResourceBarMenuData.h"

#include "core/AdminController.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "resource_ui/PropertyDataKinds.h"
#include "resource_ui/UIDataFormat.h"
#include "resource_ui/bar/ResourceBarMenuView.h"

namespace Quorvanta::UI::ResourceUI {

namespace {
const bool registered = [] {
  UIDataFormat::RegisterRecordKind<ResourceBarMenuData>("ResourceBarMenuData");
  return true;
}();
}  // namespace

std::string ResourceBarMenuData::label() const {
  return UIData::label();
}

void ResourceBarMenuData::label(const std::string& text) {
  UIData::label(text);
  if (ResourceBarButtonView* view = buttonView()) view->SetLabel();
}

ResourceBarMenuView* ResourceBarMenuData::menuView() const {
  return dynamic_cast<ResourceBarMenuView*>(resourceElement.get());
}

template <class View>
void ResourceBarMenuData::DrawMenu() {
  if (isDrawn()) return;
  ResourceBarMenuView::RegisterTemplate();
  engine::SceneObject* made = engine::Instantiate(
      engine::Resources::LoadTemplate(ResourceBarMenuView::kTemplate), contentParent.get());
  if (made == nullptr) return;
  auto* view = made->GetComponent<View>();
  if (view == nullptr) view = made->AddComponent<View>();
  resourceElement = view;
  view->Draw(weak_from_this().lock());
  for (const auto& child : children()) {
    if (child) child->Draw(view->contentParent.get(), false);
  }
  AdminController* admin = AdminController::Instance();
  view->OnAdminEditMode(admin != nullptr && admin->adminEditMode());
}

void ResourceBarMenuData::Draw() {
  DrawMenu<ResourceBarMenuView>();
}

}  // namespace Quorvanta::UI::ResourceUI
