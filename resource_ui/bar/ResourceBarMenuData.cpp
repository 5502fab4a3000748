/*
 * Gives a menu button its own label and icon, where a plain bar button would borrow them from its
 * children, and draws its options into a list. Draw supplies the way to obtain the view, and
 * DrawMenu does the rest in a fixed order: create the object, bind the view, then hand on the
 * children.
 */
#include "resource_ui/bar/ResourceBarMenuData.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "platform/AdminController.h"
#include "resource_ui/PropertyDataKinds.h"
#include "resource_ui/UIDataFormat.h"
#include "resource_ui/bar/ResourceBarMenuView.h"
#include "ui/style/FontAwesomeRegularHelper.h"
#include "ui/style/ImageData.h"

namespace Quorvanta::UI::ResourceUI {

std::shared_ptr<ImageData> ResourceBarMenuData::icon() {
  return FontAwesomeRegularHelper::GetIcon(FontAwesomeRegularEnum::CARET_SQUARE_UP);
}

void ResourceBarMenuData::GetIconImageData(IconCallback callback) const {
  // The button record's own lookup would take a child's icon: a menu has its own.
  UIData::GetIconImageData([callback](std::shared_ptr<ImageData> image) {
    // No image, or one of the sprite kind without a sprite, falls back to the static icon; a font
    // glyph passes through unchanged.
    const bool empty = image && image->imageDataType == ImageDataType::Sprite && !image->sprite;
    callback(image && !empty ? image : icon());
  });
}

namespace {
const bool registered = [] {
  UIDataFormat::RegisterRecordKind<ResourceBarMenuData>("ResourceBarMenuData");
  return true;
}();
}  // namespace

std::string ResourceBarMenuData::label() const {
  // Calls UIData directly, since the button's version would show the label of a single option.
  return UIData::label();
}

void ResourceBarMenuData::label(const std::string& text) {
  UIData::label(text);
  if (ResourceBarButtonView* view = buttonView()) view->SetLabel();
}

ResourceBarMenuView* ResourceBarMenuData::menuView() const {
  return dynamic_cast<ResourceBarMenuView*>(resourceElement.get());
}

void ResourceBarMenuData::DrawMenu(ViewMaker makeView) {
  if (isDrawn()) return;
  ResourceBarMenuView::RegisterTemplate();
  engine::SceneObject* made = engine::Instantiate(
      engine::Resources::LoadTemplate(ResourceBarMenuView::kTemplate), contentParent.get());
  if (made == nullptr) return;
  // The result is used without a test, so `makeView` must return a view.
  ResourceBarMenuView* view = makeView(*made);
  resourceElement = view;
  view->Draw(weak_from_this().lock());
  for (const auto& child : children()) {
    // The options go into the view's own list, read only after the view has drawn, and not under
    // the window manager.
    if (child) child->Draw(view->contentParent.get(), false);
  }
  view->OnAdminEditMode(AdminEditMode());
}

void ResourceBarMenuData::Draw() {
  // ViewMaker is a plain function pointer, so this lambda cannot capture anything.
  DrawMenu([](engine::SceneObject& made) -> ResourceBarMenuView* {
    auto* view = made.GetComponent<ResourceBarMenuView>();
    return view != nullptr ? view : made.AddComponent<ResourceBarMenuView>();
  });
}

}  // namespace Quorvanta::UI::ResourceUI
