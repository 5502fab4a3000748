/*
 * Holds the record side of a paged container and makes its view on demand. Draw copies the
 * container template and keeps the view in resourceElement; pageView casts that same reference
 * back, so the prefix setter and the answer suffix still work before a drawing, just without a
 * view. The page shown is read from the view and is not kept in the record.
 */
#include "resource_ui/elements/containers/MultiPageElementData.h"

#include "engine/core/SceneObject.h"
#include "platform/AdminController.h"
#include "resource_ui/PropertyDataKinds.h"
#include "resource_ui/UIDataFormat.h"
#include "resource_ui/elements/WindowElementData.h"
#include "resource_ui/elements/containers/ContainerTemplates.h"
#include "resource_ui/elements/containers/MultiPageElementView.h"

namespace Quorvanta::UI::ResourceUI {

namespace {
// Nothing reads the flag; its initialiser registers the record kind during static initialisation.
const bool registered = [] {
  UIDataFormat::RegisterRecordKind<MultiPageElementData>("MultiPageElementData");
  return true;
}();
}  // namespace

MultiPageElementView* MultiPageElementData::pageView() const {
  return dynamic_cast<MultiPageElementView*>(resourceElement.get());
}

std::string MultiPageElementData::pagePrefix() const {
  const auto entry = GetPropertyData<StringPropertyData>("pagePrefix");
  return entry && entry->data ? *entry->data : std::string();
}

void MultiPageElementData::pagePrefix(const std::string& prefix) {
  SetPropertyData(std::make_shared<StringPropertyData>("pagePrefix", prefix));
  // The prefix is stored first because SetPageLabels reads it back from this record.
  if (MultiPageElementView* view = pageView()) view->SetPageLabels();
}

std::string MultiPageElementData::AnswerPageSuffix() const {
  const MultiPageElementView* view = pageView();
  // The view starts at page -1, so there is no suffix until a tab has been selected; page 3 gives
  // "_3".
  if (view == nullptr || view->currentPage < 1) return std::string();
  return "_" + std::to_string(view->currentPage);
}

void MultiPageElementData::OnAnswerDependentElementUpdated(const std::string& id,
                                                           const std::string& answer) {
  for (const auto& child : GetChildren(true)) {
    if (auto element = std::dynamic_pointer_cast<WindowElementData>(child))
      element->OnAnswerDependentElementUpdated(id, answer);
  }
}

void MultiPageElementData::Draw() {
  if (isDrawn()) return;
  engine::SceneObject* made =
      ContainerTemplates::Instantiate(ContainerTemplates::kMultiPageElement, contentParent.get());
  if (made == nullptr) return;
  auto* view = made->GetComponent<MultiPageElementView>();
  if (view == nullptr) view = made->AddComponent<MultiPageElementView>();
  // Assigned before the view draws: page 1 is selected inside that call, and AnswerPageSuffix
  // reaches the page only through this reference.
  resourceElement = view;
  view->Draw(shared_from_this());
  // Comes after the drawing, which binds the content node that the edit-mode button is put into.
  view->OnAdminEditMode(AdminEditMode());
}

}  // namespace Quorvanta::UI::ResourceUI
