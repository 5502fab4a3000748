#pragma once

#include "engine/core/SceneObject.h"
#include "platform/AdminController.h"
#include "resource_ui/UIData.h"
#include "resource_ui/elements/image/ImageTemplates.h"
#include "resource_ui/elements/image/OverlayElementView.h"

namespace Quorvanta::UI::ResourceUI {

// Instantiates the overlay template under `parent`, binds a new view of kind V to `record`,
// draws it and tells it the admin edit mode; null when the template is missing.
template <class V>
V* DrawOverlayView(UIData& record, engine::Transform* parent) {
  engine::SceneObject* made = ImageTemplates::Instantiate(OverlayElementView::kTemplate, parent);
  if (made == nullptr) return nullptr;
  V* view = made->AddComponent<V>();
  record.resourceElement = view;
  view->Draw(record.shared_from_this());
  view->OnAdminEditMode(AdminEditMode());
  return view;
}

}  // namespace Quorvanta::UI::ResourceUI
