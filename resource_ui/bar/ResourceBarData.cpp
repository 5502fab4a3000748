/*
 * Draws a bar button from its record and lets the record borrow its label and icon from its
 * children. Reading and writing the label both go through LabelChild, so they reach the same
 * record. Draw creates the object from the template, binds the view and then hands the child
 * windows on for drawing.
 */
#include "resource_ui/bar/ResourceBarData.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "platform/AdminController.h"
#include "resource_ui/PropertyDataKinds.h"
#include "resource_ui/UIDataFormat.h"
#include "resource_ui/bar/ResourceBarButtonView.h"
#include "ui/shell/WindowManager.h"

namespace Quorvanta::UI::ResourceUI {

namespace {
const bool registered = [] {
  // Runs during static initialization and ties each kind name to its record class.
  UIDataFormat::RegisterRecordKind<ResourceBarData>("ResourceBarData");
  UIDataFormat::RegisterRecordKind<ResourceBarButtonData>("ResourceBarButtonData");
  return true;
}();
}  // namespace

void ResourceBarButtonData::GetIconImageData(IconCallback callback) const {
  const auto kids = children();
  // Unlike the label, the icon comes from the first child however many there are.
  if (!kids.empty() && kids.front()) {
    kids.front()->GetIconImageData(std::move(callback));
    return;
  }
  UIData::GetIconImageData(std::move(callback));
}

UIDataPtr ResourceBarButtonData::LabelChild() const {
  // Both counts must be one. A button with two stored ids keeps its own label even if `children()`
  // yields a single record.
  if (childrenIDs.size() != 1) return nullptr;
  const auto kids = children();
  if (kids.size() != 1 || !kids.front()) return nullptr;
  if (!kids.front()->HasPropertyData("label", typeid(StringPropertyData))) return nullptr;
  return kids.front();
}

std::string ResourceBarButtonData::label() const {
  if (UIDataPtr child = LabelChild()) return child->label();
  return UIData::label();
}

void ResourceBarButtonData::label(const std::string& text) {
  // The child's record takes the text; its own view keeps its title until relabelled.
  if (UIDataPtr child = LabelChild()) {
    child->SetPropertyData(std::make_shared<StringPropertyData>("label", text));
  } else {
    UIData::label(text);
  }
  // Runs after either write, so the drawn caption follows; an undrawn button has no view to
  // update.
  if (ResourceBarButtonView* view = buttonView()) view->SetLabel();
}

ResourceBarButtonView* ResourceBarButtonData::buttonView() const {
  return dynamic_cast<ResourceBarButtonView*>(resourceElement.get());
}

void ResourceBarButtonData::Draw() {
  // A second call would otherwise create a second object for the same record.
  if (isDrawn()) return;
  ResourceBarButtonView::RegisterTemplate();
  engine::SceneObject* made = engine::Instantiate(
      engine::Resources::LoadTemplate(ResourceBarButtonView::kTemplate), contentParent.get());
  if (made == nullptr) return;
  auto* view = made->GetComponent<ResourceBarButtonView>();
  if (view == nullptr) view = made->AddComponent<ResourceBarButtonView>();
  // Set before the view draws, so `buttonView()` already finds it during that call.
  resourceElement = view;
  // The lock yields null unless a shared_ptr owns this record.
  view->Draw(weak_from_this().lock());
  // The windows dock under the window manager; without one they stay beside the button.
  WindowManager* windows = WindowManager::Instance();
  engine::Transform* windowParent = windows ? windows->transform() : contentParent.get();
  for (const auto& child : children()) {
    if (child) child->Draw(windowParent, false);
  }
  view->OnAdminEditMode(AdminEditMode());
}

}  // namespace Quorvanta::UI::ResourceUI
