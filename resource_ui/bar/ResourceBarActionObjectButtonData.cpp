/*
 * Keeps a bar button's action id and active state as string entries among the record's properties,
 * so the accessors hold no state of their own. Draw builds the view from the plain button's
 * template and adds the action-object view to it, which later reads both strings back from this
 * record.
 */
#include "resource_ui/bar/ResourceBarActionObjectButtonData.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "platform/AdminController.h"
#include "resource_ui/PropertyDataKinds.h"
#include "resource_ui/UIDataFormat.h"
#include "resource_ui/bar/ResourceBarActionObjectButtonView.h"
#include "ui/style/FontAwesomeRegularHelper.h"

namespace Quorvanta::UI::ResourceUI {

namespace {
// The bool only gives the registration an initialiser to run in at start-up.
const bool registered = [] {
  UIDataFormat::RegisterRecordKind<ResourceBarActionObjectButtonData>(
      "ResourceBarActionObjectButtonData");
  return true;
}();

// A missing entry and an entry without data both read as an empty string, so callers can test for
// "unset" with empty().
std::string Text(const UIData& data, const char* key) {
  auto entry = data.GetPropertyData<StringPropertyData>(key);
  return entry && entry->data ? *entry->data : std::string();
}
}  // namespace

std::shared_ptr<ImageData> ResourceBarActionObjectButtonData::icon() {
  return FontAwesomeRegularHelper::GetIcon(FontAwesomeRegularEnum::PLAY_CIRCLE);
}

// The base class finds the image and this wrapper only steps in on null, passing on the
// play-circle glyph. `callback` is captured by value, so it stays valid if the base answers after
// this call has returned.
void ResourceBarActionObjectButtonData::GetIconImageData(IconCallback callback) const {
  ResourceBarButtonData::GetIconImageData(
      [callback](std::shared_ptr<ImageData> image) { callback(image ? image : icon()); });
}

std::string ResourceBarActionObjectButtonData::actionID() const {
  return Text(*this, "actionID");
}

// Setting an empty string stores an entry that the getter cannot tell from an unset one.
void ResourceBarActionObjectButtonData::actionID(const std::string& value) {
  SetPropertyData(std::make_shared<StringPropertyData>("actionID", value));
}

std::string ResourceBarActionObjectButtonData::activeStateName() const {
  return Text(*this, "activeStateName");
}

void ResourceBarActionObjectButtonData::activeStateName(const std::string& value) {
  SetPropertyData(std::make_shared<StringPropertyData>("activeStateName", value));
}

void ResourceBarActionObjectButtonData::Draw() {
  if (isDrawn()) return;
  ResourceBarButtonView::RegisterTemplate();
  engine::SceneObject* made = engine::Instantiate(
      engine::Resources::LoadTemplate(ResourceBarButtonView::kTemplate), contentParent.get());
  if (made == nullptr) return;
  auto* view = made->AddComponent<ResourceBarActionObjectButtonView>();
  // Set before Draw so that the record already leads to its view while the view is being drawn.
  resourceElement = view;
  // lock() gives null for a record that no shared_ptr owns, where shared_from_this would throw.
  view->Draw(weak_from_this().lock());
  view->OnAdminEditMode(AdminEditMode());
}

}  // namespace Quorvanta::UI::ResourceUI
