/*
 * Creates the view of a diagram record from the image template and hands it the record to draw
 * when the electrical system is ready. It also reports whether the locale icons are drawn, which
 * the view checks before it builds wires. The record kind is registered during static
 * initialization.
 */
#include "diagrams/DiagramElementData.h"

#include "diagrams/DiagramElementView.h"
#include "diagrams/overlays/LocaleIconOverlayElementData.h"
#include "engine/core/SceneObject.h"
#include "resource_ui/UIDataFormat.h"
#include "resource_ui/elements/image/ImageTemplates.h"

namespace Quorvanta::UI::ResourceUI {

namespace {
const bool registered = [] {
  UIDataFormat::RegisterRecordKind<DiagramElementData>("DiagramElementData");
  return true;
}();
}  // namespace

DiagramElementView* DiagramElementData::diagramView() const {
  return dynamic_cast<DiagramElementView*>(resourceElement.get());
}

bool DiagramElementData::localesDrawn() const {
  if (!diagramView()) return false;
  for (const auto& child : children()) {
    auto icon = std::dynamic_pointer_cast<LocaleIconOverlayElementData>(child);
    // Other child kinds and null children do not count, so a diagram with no locale icons passes
    // as soon as its view exists.
    if (icon && !icon->iconView()) return false;
  }
  return true;
}

void DiagramElementData::Draw() {
  if (isDrawn()) return;
  engine::SceneObject* made =
      ImageTemplates::Instantiate(ImageElementView::kTemplate, contentParent.get());
  if (made == nullptr) return;
  auto* view = made->GetComponent<DiagramElementView>();
  if (view == nullptr) view = made->AddComponent<DiagramElementView>();
  // Set before drawing starts: the draw can run at once, and its icon check finds the view through
  // this reference.
  resourceElement = view;
  // Blank until the electrical model is ready.
  view->DrawWhenSystemReady(shared_from_this());
}

}  // namespace Quorvanta::UI::ResourceUI
