// {"overlay": "<overlay label>"}: in admin edit mode, presses the image overlay of that
// label with the pointer, which picks it up for editing (its edit handle shows; {"edit":
// label} then opens its menu) or, when it is picked up already, puts it down.
// {"overlay": label, "to": [x, y]}: presses it and drags it to that place on its image's
// grid, given in grid cells from the lower left corner. The result is the overlay's place
// and size in grid cells; with "expect", the step fails when it differs.
#include <cstdio>
#include <string>

#include "app/LearnerSteps.h"
#include "app/LearnerUiWaits.h"
#include "engine/ui/events/EventData.h"
#include "engine/ui/events/ExecuteEvents.h"
#include "engine/ui/graphics/RawImage.h"
#include "engine/ui/rect/RectTransform.h"
#include "resource_ui/EditorWindowElementDropdown.h"
#include "resource_ui/elements/image/OverlayContainer.h"
#include "resource_ui/elements/image/OverlayElementView.h"

namespace Quorvanta::App {

namespace {

using UI::ResourceUI::OverlayElementView;

std::string Place(const OverlayElementView& view) {
  const engine::Vector2 at = view.overlayPosition();
  const engine::Vector2 size = view.overlaySize();
  char text[96];
  std::snprintf(
      text, sizeof text, "at (%.0f, %.0f), size (%.0f, %.0f)%s", at.x, at.y, size.x, size.y,
      view.editorDropdown && view.editorDropdown->sceneObject()->activeSelf() ? ", picked up" : "");
  return text;
}

// The screen point of the grid cell corner `cell` on the overlay's image.
bool GridPoint(const OverlayElementView& view, const engine::Vector2& cell,
               engine::Vector2& point) {
  const UI::ResourceUI::OverlayContainer* container = view.overlayContainer();
  engine::RectTransform* grid =
      container && container->grid ? container->grid->rectTransform() : nullptr;
  if (grid == nullptr || container->size.x <= 0 || container->size.y <= 0) return false;
  const auto corners = grid->GetWorldCorners();
  point = {corners[0].x + (corners[2].x - corners[0].x) * cell.x / container->size.x,
           corners[0].y + (corners[2].y - corners[0].y) * cell.y / container->size.y};
  return true;
}

LearnerOutcome Act(const std::string& label, const LearnerSteps::Json& step,
                   LearnerContext& context) {
  OverlayElementView* view = LearnerUi::WaitFor(context, [&label] {
    return LearnerUi::LabelledView<OverlayElementView>(
        label, [](OverlayElementView* each) { return each->sceneObject()->activeInHierarchy(); });
  });
  if (view == nullptr) return {false, "no shown overlay with this label"};
  const engine::Ref<OverlayElementView> held(view);
  engine::PointerEventData press;
  engine::ExecuteEvents::Execute(view->sceneObject(), press,
                                 engine::ExecuteEvents::pointerDownHandler);
  const auto to = step.find("to");
  if (to != step.end()) {
    if (!to->is_array() || to->size() != 2 || !(*to)[0].is_number() || !(*to)[1].is_number())
      return {false, "\"to\" must be [x, y]"};
    engine::PointerEventData drag;
    if (!held || !GridPoint(*held, {(*to)[0].get<float>(), (*to)[1].get<float>()}, drag.position))
      return {false, "the overlay's image has no grid"};
    engine::ExecuteEvents::Execute(held->sceneObject(), drag, engine::ExecuteEvents::dragHandler);
  }
  context.Frames(LearnerUi::kSettleFrames);
  if (!held) return {false, "the overlay went away"};
  return {true, Place(*held)};
}

LearnerOutcome Overlay(const LearnerSteps::Json& argument, const LearnerSteps::Json& step,
                       LearnerContext& context) {
  if (!argument.is_string()) return {false, "the step names no overlay"};
  return LearnerUi::Checked(step, Act(argument.get<std::string>(), step, context));
}

const LearnerSteps::Registrar overlay("overlay", {false, &Overlay, {}});

}  // namespace

}  // namespace Quorvanta::App
