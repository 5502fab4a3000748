/*
 * Turns the records of a bar menu's list into views. The record kinds register themselves by name
 * during static initialization, keep their settings as string properties and share DrawOption,
 * which builds one template and attaches the view class that the kind needs. Action-object and
 * tool records look up their target just before drawing, because the views read it back from the
 * record. A section draws its children after itself, into the foldout its view has made.
 */
#include "resource_ui/bar/ResourceBarMenuOptionData.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "instruments/ToolManager.h"
#include "interaction/ActionObjectController.h"
#include "platform/AdminController.h"
#include "resource_ui/PropertyDataKinds.h"
#include "resource_ui/UIDataFormat.h"
#include "resource_ui/bar/ResourceBarMenuOptionView.h"
#include "ui/style/FontAwesomeRegularHelper.h"
#include "ui/style/ImageData.h"

namespace Quorvanta::UI::ResourceUI {

namespace {
const bool registered = [] {
  UIDataFormat::RegisterRecordKind<ResourceBarMenuOptionData>("ResourceBarMenuOptionData");
  UIDataFormat::RegisterRecordKind<ResourceBarMenuSectionData>("ResourceBarMenuSectionData");
  UIDataFormat::RegisterRecordKind<ResourceBarMenuActionObjectOptionData>(
      "ResourceBarMenuActionObjectOptionData");
  UIDataFormat::RegisterRecordKind<ResourceBarMenuToolOptionData>("ResourceBarMenuToolOptionData");
  return true;
}();

// A missing property and one without a value both read as an empty string, so callers need no null
// check.
std::string Text(const UIData& data, const char* key) {
  auto entry = data.GetPropertyData<StringPropertyData>(key);
  return entry && entry->data ? *entry->data : std::string();
}
}  // namespace

std::shared_ptr<ImageData> ResourceBarMenuOptionData::icon() {
  return FontAwesomeRegularHelper::GetIcon(FontAwesomeRegularEnum::QUESTION_CIRCLE);
}

// Wraps the callback instead of testing for a URL, so whatever makes the base hand over null ends
// in the static icon.
void ResourceBarMenuOptionData::GetIconImageData(IconCallback callback) const {
  UIData::GetIconImageData(
      [callback](std::shared_ptr<ImageData> image) { callback(image ? image : icon()); });
}

ResourceBarMenuOptionView* ResourceBarMenuOptionData::optionView() const {
  return dynamic_cast<ResourceBarMenuOptionView*>(resourceElement.get());
}

template <class View>
View* ResourceBarMenuOptionData::DrawOption() {
  if (isDrawn()) return nullptr;
  ResourceBarMenuOptionView::RegisterTemplate();
  engine::SceneObject* made = engine::Instantiate(
      engine::Resources::LoadTemplate(ResourceBarMenuOptionView::kTemplate), contentParent.get());
  if (made == nullptr) return nullptr;
  // The template carries no option view, so AddComponent supplies the one this record kind needs;
  // the lookup avoids a second one where the object already has it.
  auto* view = made->GetComponent<View>();
  if (view == nullptr) view = made->AddComponent<View>();
  resourceElement = view;
  // The record must be owned by a shared_ptr, or lock() gives the view null. Edit mode comes after
  // Draw, which is where the view finds the content rect to be shifted.
  view->Draw(weak_from_this().lock());
  view->OnAdminEditMode(AdminEditMode());
  return view;
}

void ResourceBarMenuOptionData::Draw() {
  DrawOption<ResourceBarMenuOptionView>();
}

void ResourceBarMenuSectionData::Draw() {
  auto* view = DrawOption<ResourceBarMenuSectionView>();
  // Null also means the section was drawn before, so its children are not drawn twice.
  if (view == nullptr) return;
  engine::Transform* foldout = view->contentParent.get();
  for (const auto& child : children()) {
    if (child) child->Draw(foldout != nullptr ? foldout : view->transform(), false);
  }
}

std::string ResourceBarMenuActionObjectOptionData::actionID() const {
  return Text(*this, "actionId");
}

void ResourceBarMenuActionObjectOptionData::actionID(const std::string& value) {
  SetPropertyData(std::make_shared<StringPropertyData>("actionId", value));
}

std::string ResourceBarMenuActionObjectOptionData::activeStateName() const {
  return Text(*this, "activeStateName");
}

void ResourceBarMenuActionObjectOptionData::activeStateName(const std::string& value) {
  SetPropertyData(std::make_shared<StringPropertyData>("activeStateName", value));
}

void ResourceBarMenuActionObjectOptionData::Draw() {
  if (isDrawn()) return;
  // Resolved before the view exists; setting actionID later does not update this reference.
  actionObject = InteractionSystem::ActionObjectController::GetActionObjectById(actionID());
  DrawOption<ResourceBarMenuActionObjectOptionView>();
}

std::string ResourceBarMenuToolOptionData::toolName() const {
  return Text(*this, "tool");
}

void ResourceBarMenuToolOptionData::toolName(const std::string& value) {
  SetPropertyData(std::make_shared<StringPropertyData>("tool", value));
}

void ResourceBarMenuToolOptionData::Draw() {
  // Tested here as well as in DrawOption, so a repeated call leaves the resolved tool as it is.
  if (isDrawn()) return;
  tool = Instruments::ToolManager::GetToolByName(toolName());
  DrawOption<ResourceBarMenuToolOptionView>();
}

}  // namespace Quorvanta::UI::ResourceUI
