#include "resource_ui/views/UIView.h"

#include <set>

#include "core/AdminController.h"
#include "core/DBug.h"
#include "core/SystemModule.h"
#include "engine/core/RefRemap.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "resource_ui/UIData.h"
#include "resource_ui/UIRootLoader.h"

namespace Quorvanta::UI::ResourceUI {

QV_REGISTER_TYPES(UIView) {
  engine::RegisterClass<UIView>("Quorvanta.UI.ResourceUI.UIView", kSystemModule, registry);
}

namespace {
bool AdminEditMode() {
  AdminController* admin = AdminController::Instance();
  return admin != nullptr && admin->adminEditMode();
}
}  // namespace

void UIView::Draw(std::shared_ptr<UIData> record) {
  data = std::move(record);
  auto* group = GetComponent<engine::CanvasGroup>();
  if (group == nullptr) group = sceneObject()->AddComponent<engine::CanvasGroup>();
  canvasGroup_ = group;
  if (UIRootLoader* loader = UIRootLoader::Instance()) loader->RegisterResourceElement(this);
  SetHidden();
}

void UIView::SetHidden() {
  if (!data) return;
  if (canvasGroup_) canvasGroup_->alpha(data->hidden() ? 0.5f : 1.0f);
  sceneObject()->SetActive(!data->isHidden() || AdminEditMode());
  SetDirty();
}

UIView* UIView::parent() const {
  if (!data) return nullptr;
  auto up = data->parent();
  return up ? up->resourceElement.get() : nullptr;
}

std::vector<UIView*> UIView::children() const {
  std::vector<UIView*> result;
  if (!data) return result;
  for (const auto& child : data->children()) {
    if (child && child->isDrawn()) result.push_back(child->resourceElement.get());
  }
  return result;
}

int UIView::layoutPriority() const {
  std::set<const UIView*> seen{this};
  int depth = 0;
  for (const UIView* up = parent(); up != nullptr; up = up->parent()) {
    if (!seen.insert(up).second) {
      static bool logged = false;
      if (!logged) {
        logged = true;
        DBUG(LogWarning("UI records \"" + (data ? data->id : std::string()) +
                        "\" and its parents form a loop; its depth stops there"));
      }
      break;
    }
    ++depth;
  }
  return depth;
}

void UIView::SetDirty() {
  if (!data || data->isHidden() || !sceneObject()->activeInHierarchy()) return;
  UIRootLoader::MarkUIViewForRebuild(this);
}

void UIView::RemapRefs(const engine::RefRemap& remap) {
  UIBehaviour::RemapRefs(remap);
  remap(contentParent);
  remap(canvasGroup_);
}

void UIView::OnDestroy() {
  UIRootLoader::RemoveUIViewForRebuild(this);
  if (UIRootLoader* loader = UIRootLoader::Instance()) loader->DeregisterResourceElement(this);
  if (data && data->resourceElement.get() == this) data->resourceElement.reset();
}

}  // namespace Quorvanta::UI::ResourceUI
