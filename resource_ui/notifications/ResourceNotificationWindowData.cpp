/*
 * Keeps the data side of a notification and makes its view on demand. Draw registers the template,
 * instantiates it under the content parent and stores the view in resourceElement before drawing
 * it, so notificationView() already finds it by then. AddChild gives a parentless notification its
 * place in the scene before passing the child on. Both lock weak_from_this(), so the record is
 * expected to be owned by a shared_ptr.
 */
#include "resource_ui/notifications/ResourceNotificationWindowData.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "platform/AdminController.h"
#include "resource_ui/PropertyDataKinds.h"
#include "resource_ui/UIDataFormat.h"
#include "resource_ui/UIRootLoader.h"
#include "resource_ui/notifications/ResourceNotificationWindowView.h"
#include "ui/style/FontAwesomeRegularHelper.h"

namespace Quorvanta::UI::ResourceUI {

namespace {
// The constant gives the registration a place to run: its initialiser is executed during static
// initialisation.
const bool registered = [] {
  UIDataFormat::RegisterRecordKind<ResourceNotificationWindowData>(
      "ResourceNotificationWindowData");
  return true;
}();
}  // namespace

std::string ResourceNotificationWindowData::actionObjectID() const {
  auto property = GetPropertyData<StringPropertyData>(kActionObjectIdKey);
  return property && property->data ? *property->data : std::string();
}

void ResourceNotificationWindowData::actionObjectID(const std::string& id) {
  SetPropertyData(std::make_shared<StringPropertyData>(kActionObjectIdKey, id));
}

ResourceNotificationWindowView* ResourceNotificationWindowData::notificationView() const {
  return dynamic_cast<ResourceNotificationWindowView*>(resourceElement.get());
}

std::shared_ptr<ImageData> ResourceNotificationWindowData::icon() {
  return FontAwesomeRegularHelper::GetIcon(FontAwesomeRegularEnum::WINDOW_MAXIMIZE);
}

void ResourceNotificationWindowData::Draw() {
  if (isDrawn()) return;
  ResourceNotificationWindowView::RegisterTemplate();
  engine::SceneObject* made = engine::Instantiate(
      engine::Resources::LoadTemplate(ResourceNotificationWindowView::kTemplate),
      contentParent.get());
  if (made == nullptr) return;
  made->name(label());
  auto* view = made->AddComponent<ResourceNotificationWindowView>();
  resourceElement = view;
  view->Draw(weak_from_this().lock());
  view->OnAdminEditMode(AdminEditMode());
}

void ResourceNotificationWindowData::AddChild(const UIData& child) {
  UIRootLoader* loader = UIRootLoader::Instance();
  if (loader != nullptr && !parent()) {
    auto self = weak_from_this().lock();
    auto& records = loader->sceneData;
    // The search keeps a record that is already listed from being added twice.
    if (self && std::find(records.begin(), records.end(), self) == records.end())
      records.push_back(self);
    // The root is compared with this record so that it is never made its own child.
    if (auto root = loader->rootElem(); root && root.get() != this) root->AddChild(*this);
  }
  UIData::AddChild(child);
}

}  // namespace Quorvanta::UI::ResourceUI
