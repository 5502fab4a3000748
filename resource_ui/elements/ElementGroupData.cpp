/*
 * Builds the views of the two group records and carries answers and completion through their
 * children. Draw makes the view from the group template under contentParent, keeps it in
 * resourceElement, where groupView() finds it again, and draws the record before its children,
 * which go into a container of that view. Answers travel down to the elements below, and
 * completion is gathered from the assessable ones.
 */
#include "resource_ui/elements/ElementGroupData.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/rect/RectTransform.h"
#include "platform/AdminController.h"
#include "resource_ui/UIDataFormat.h"
#include "resource_ui/elements/ElementGroupView.h"
#include "resource_ui/elements/IAssessable.h"
#include "resource_ui/elements/WindowElementTemplates.h"

namespace Quorvanta::UI::ResourceUI {

namespace {
const bool registered = [] {
  UIDataFormat::RegisterRecordKind<HorizontalGroupData>("HorizontalGroupData");
  UIDataFormat::RegisterRecordKind<ResourceElementGroupData>("ResourceElementGroupData");
  return true;
}();
}  // namespace

// Null until the record is drawn, and also when the element is a view of another type.
HorizontalGroupView* HorizontalGroupData::groupView() const {
  return dynamic_cast<HorizontalGroupView*>(resourceElement.get());
}

void HorizontalGroupData::Draw() {
  if (isDrawn()) return;
  engine::SceneObject* made =
      WindowElementTemplates::Instantiate(WindowElementTemplates::kGroup, contentParent.get());
  if (made == nullptr) return;
  auto* view = made->AddComponent<HorizontalGroupView>();
  resourceElement = view;
  // Must come before the children: this call creates horizontalContent, the container they are
  // drawn into.
  view->Draw(shared_from_this());
  for (const auto& child : children())
    child->Draw(view->horizontalContent.get(), false);
  view->OnAdminEditMode(AdminEditMode());
}

ResourceElementGroupView* ResourceElementGroupData::groupView() const {
  return dynamic_cast<ResourceElementGroupView*>(resourceElement.get());
}

void ResourceElementGroupData::Draw() {
  if (isDrawn()) return;
  engine::SceneObject* made =
      WindowElementTemplates::Instantiate(WindowElementTemplates::kGroup, contentParent.get());
  if (made == nullptr) return;
  // A view already on the instantiated template is reused; one is added only when it is missing.
  auto* view = made->GetComponent<ResourceElementGroupView>();
  if (view == nullptr) view = made->AddComponent<ResourceElementGroupView>();
  resourceElement = view;
  view->Draw(shared_from_this());
  for (const auto& child : children())
    child->Draw(view->contentParent.get(), false);
  view->OnAdminEditMode(AdminEditMode());
}

std::string ResourceElementGroupData::AnswerPageSuffix() const {
  IUIDataGroup* around = uiDataGroup();
  return around ? around->AnswerPageSuffix() : std::string();
}

void ResourceElementGroupData::OnAnswerDependentElementUpdated(const std::string& id,
                                                               const std::string& answer) {
  for (const auto& child : GetChildren(true)) {
    if (auto element = std::dynamic_pointer_cast<WindowElementData>(child))
      element->OnAnswerDependentElementUpdated(id, answer);
  }
  // The group comes last, through the base version named explicitly, since a plain call would
  // enter this override again.
  WindowElementData::OnAnswerDependentElementUpdated(id, answer);
}

bool ResourceElementGroupData::GroupAssessablesCompleted() const {
  const auto& assessables = GetChildAssesables(true);
  // Tested apart, because the loops below would report a group without questions as completed.
  if (assessables.empty()) return false;
  for (const auto& assessable : assessables) {
    // One false is enough: results of {true, true} and {true, false} make the group incomplete.
    for (bool done : assessable->Result()) {
      if (!done) return false;
    }
  }
  return true;
}

}  // namespace Quorvanta::UI::ResourceUI
