#include "resource_ui/bar/ResourceBarToolboxMenuData.h"

#include "core/SystemModule.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "resource_ui/UIDataFormat.h"
#include "resource_ui/bar/ToolboxMenu.h"

namespace Quorvanta::UI::ResourceUI {

QV_REGISTER_TYPES(ResourceBarToolboxMenuView) {
  engine::RegisterClass<ResourceBarToolboxMenuView>(
      "Quorvanta.UI.ResourceUI.ResourceBarToolboxMenuView", kSystemModule, registry);
}

namespace {
const bool registered = [] {
  UIDataFormat::RegisterRecordKind<ResourceBarToolboxMenuData>("ResourceBarToolboxMenuData");
  return true;
}();
}  // namespace

void ResourceBarToolboxMenuData::Draw() {
  if (isDrawn()) return;
  DrawMenu([](engine::SceneObject& made) -> ResourceBarMenuView* {
    auto* view = made.GetComponent<ResourceBarToolboxMenuView>();
    return view != nullptr ? view : made.AddComponent<ResourceBarToolboxMenuView>();
  });
  if (ToolboxMenu* panel = ToolboxMenu::Instance()) panel->sceneObject()->SetActive(false);
}

}  // namespace Quorvanta::UI::ResourceUI
