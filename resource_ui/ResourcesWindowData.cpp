/*
 * Supplies what sets the resources window apart from other windows: its own view component, its
 * icon and its scroll inset.
 */
#include "resource_ui/ResourcesWindowData.h"

#include "core/SystemModule.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "resource_ui/WindowKinds.h"
#include "ui/style/FontAwesomeRegularHelper.h"

namespace Quorvanta::UI::ResourceUI {

QV_REGISTER_TYPES(ResourcesWindowView) {
  engine::RegisterClass<ResourcesWindowView>("Quorvanta.UI.ResourceUI.ResourcesWindowView",
                                             kSystemModule, registry);
}

void ResourcesWindowView::OnAdminEditMode(bool adminEditMode) {
  ResourceWindowView::OnAdminEditMode(adminEditMode);
  // The left inset is 35 in edit mode and 5 outside it, written after the base class has handled
  // the switch.
  WindowKinds::SetScrollLeft(*this, adminEditMode ? 35.0f : 5.0f);
}

std::shared_ptr<ImageData> ResourcesWindowData::icon() {
  return FontAwesomeRegularHelper::GetIcon(FontAwesomeRegularEnum::FILE_IMAGE);
}

void ResourcesWindowData::Draw() {
  // DrawWindow takes this callback to attach the view, so the window gets the docking side and
  // minimum width that ResourcesWindowView overrides.
  WindowKinds::DrawWindow(*this, [](engine::SceneObject& made) -> ResourceWindowView* {
    return made.AddComponent<ResourcesWindowView>();
  });
}

}  // namespace Quorvanta::UI::ResourceUI
