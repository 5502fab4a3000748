/*
 * Registers the image record kind and draws its view from the template. Draw finds or adds the
 * view on the instantiated object, lets it bind its parts, then draws the child records on the
 * picture.
 */
#include "resource_ui/elements/image/ImageElementData.h"

#include "engine/core/SceneObject.h"
#include "platform/AdminController.h"
#include "resource_ui/UIDataFormat.h"
#include "resource_ui/elements/image/ImageElementView.h"
#include "resource_ui/elements/image/ImageTemplates.h"

namespace Quorvanta::UI::ResourceUI {

namespace {
const bool registered = [] {
  UIDataFormat::RegisterRecordKind<ImageElementData>("ImageElementData");
  return true;
}();
}  // namespace

ImageElementView* ImageElementData::imageView() const {
  return dynamic_cast<ImageElementView*>(resourceElement.get());
}

// The view must draw before the children, since its Draw points contentParent at the picture. If
// no template copy is made, the record stays undrawn.
void ImageElementData::Draw() {
  if (isDrawn()) return;
  engine::SceneObject* made =
      ImageTemplates::Instantiate(ImageElementView::kTemplate, contentParent.get());
  if (made == nullptr) return;
  auto* view = made->GetComponent<ImageElementView>();
  if (view == nullptr) view = made->AddComponent<ImageElementView>();
  resourceElement = view;
  view->Draw(shared_from_this());
  // The overlays go over the picture, the view's content parent.
  for (const auto& child : children())
    child->Draw(view->contentParent.get(), false);
  view->OnAdminEditMode(AdminEditMode());
}

}  // namespace Quorvanta::UI::ResourceUI
