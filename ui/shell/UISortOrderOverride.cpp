/*
 * Gives a UI object its own place in the drawing order by overriding the sorting on its canvas.
 */
#include "ui/shell/UISortOrderOverride.h"

#include "core/SystemModule.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/events/GraphicRaycaster.h"

namespace Quorvanta::UI {

QV_REGISTER_TYPES(UISortOrderOverride) {
  engine::RegisterClass<UISortOrderOverride>("Quorvanta.UI.UISortOrderOverride", kSystemModule,
                                             registry)
      .Base<engine::Behaviour>()
      .Field("sortOrder", &UISortOrderOverride::sortOrder);
}

void UISortOrderOverride::Start() {
  engine::Canvas* canvas = GetComponent<engine::Canvas>();
  if (canvas == nullptr) canvas = sceneObject()->AddComponent<engine::Canvas>();
  canvas->overrideSorting(true);
  // The field is read only here, so changing sortOrder after Start does not move the canvas.
  canvas->sortingOrder(sortOrder);
  // A ray caster already present is kept, so no second one is added.
  if (GetComponent<engine::GraphicRaycaster>() == nullptr)
    sceneObject()->AddComponent<engine::GraphicRaycaster>();
}

}  // namespace Quorvanta::UI
