/*
 * Registers the authored toolbox as a record kind and its view as a reflected class, supplies its
 * fallback icon and its authoring entry, and draws it. Drawing goes through the shared menu path
 * with this view type put in, then deactivates the bar's own toolbox panel.
 */
#include "resource_ui/bar/ResourceBarToolboxMenuData.h"

#include "core/SystemModule.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "resource_ui/UIDataFormat.h"
#include "resource_ui/bar/ToolboxMenu.h"
#include "resource_ui/views/ResourceElementBaseExtensions.h"
#include "ui/style/FontAwesomeSolidHelper.h"
#include "ui/style/ImageData.h"
#include "ui/style/OptionData.h"

namespace Quorvanta::UI::ResourceUI {

QV_REGISTER_TYPES(ResourceBarToolboxMenuView) {
  engine::RegisterClass<ResourceBarToolboxMenuView>(
      "Quorvanta.UI.ResourceUI.ResourceBarToolboxMenuView", kSystemModule, registry);
}

namespace {
// The constant exists for its initialiser, which registers the record kind during static
// initialisation.
const bool registered = [] {
  UIDataFormat::RegisterRecordKind<ResourceBarToolboxMenuData>("ResourceBarToolboxMenuData");
  return true;
}();
}  // namespace

std::shared_ptr<ImageData> ResourceBarToolboxMenuData::icon() {
  return FontAwesomeSolidHelper::GetIcon(FontAwesomeSolidEnum::TOOLS);
}

void ResourceBarToolboxMenuData::GetIconImageData(IconCallback callback) const {
  UIData::GetIconImageData([callback](std::shared_ptr<ImageData> image) {
    // A sprite image without a sprite counts as no icon and, like a null image, gives way to the
    // tools glyph; other image types pass through unchanged.
    const bool empty = image && image->imageDataType == ImageDataType::Sprite && !image->sprite;
    callback(image && !empty ? image : icon());
  });
}

std::shared_ptr<OptionData> ResourceBarToolboxMenuView::AddAsChildElementOption(
    UIView* parent, engine::Transform* contentParent) {
  // The entry may be chosen after the bar is gone, so the action holds references and does nothing
  // without a bar.
  engine::Ref<UIView> bar(parent);
  engine::Ref<engine::Transform> content(contentParent);
  return std::make_shared<OptionData>(
      "Toolbox", ResourceBarToolboxMenuData::icon(), [bar, content] {
        if (bar) {
          ResourceElementBaseExtensions::AddAsChildElement(
              bar.get(), std::make_shared<ResourceBarToolboxMenuData>("Toolbox"), content.get());
        }
      });
}

void ResourceBarToolboxMenuData::Draw() {
  // A repeated draw ends here and leaves the toolbox panel's state alone.
  if (isDrawn()) return;
  DrawMenu([](engine::SceneObject& made) -> ResourceBarMenuView* {
    // A view already on the object is reused, so it does not get a second one.
    auto* view = made.GetComponent<ResourceBarToolboxMenuView>();
    return view != nullptr ? view : made.AddComponent<ResourceBarToolboxMenuView>();
  });
  if (ToolboxMenu* panel = ToolboxMenu::Instance()) panel->sceneObject()->SetActive(false);
}

}  // namespace Quorvanta::UI::ResourceUI
