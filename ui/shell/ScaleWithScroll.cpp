/*
 * Scales an item by its horizontal distance from the middle of the scroll view around it. OnEnable
 * finds the view and subscribes to its scrolling, and each scroll event then runs Rescale.
 */
#include "ui/shell/ScaleWithScroll.h"

#include <algorithm>
#include <cmath>

#include "core/SystemModule.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "ui/shell/RectTransformExtension.h"

namespace Quorvanta::UI {

QV_REGISTER_TYPES(ScaleWithScroll) {
  engine::RegisterClass<ScaleWithScroll>("Quorvanta.UI.ScaleWithScroll", kSystemModule, registry)
      .Base<engine::Behaviour>();
}

void ScaleWithScroll::OnEnable() {
  engine::ScrollRect* view = GetComponentInParent<engine::ScrollRect>();
  scrollRect = view;
  // The listener ends with this component; while it is disabled the scrolls are ignored.
  if (view != nullptr && !listening_) {
    // Set once and not cleared here, so enabling again does not add a second listener.
    listening_ = true;
    view->onValueChanged.AddListener(this, [this](engine::Vector2) {
      if (enabled() && sceneObject()->activeInHierarchy()) Rescale();
    });
  }
}

void ScaleWithScroll::OnDisable() {}

void ScaleWithScroll::Rescale() {
  engine::ScrollRect* view = scrollRect.get();
  engine::RectTransform* viewport = view ? view->viewport() : nullptr;
  if (viewport == nullptr) return;
  // Adding half the width gives the middle for a viewport whose position is at its left edge.
  const float centre =
      viewport->position().x + RectTransformExtension::GetProperSize(viewport).x * 0.5f;
  const float d = std::fabs(centre - transform()->position().x);
  const float u = std::clamp(d / kRange, 0.0f, 1.0f);
  // 1.1 at the centre, 1.0 at half of kRange, 0.9 from kRange outwards.
  const float s = 1.1f - 0.2f * u;
  transform()->localScale(engine::Vector3(s, s, 1.0f));
}

}  // namespace Quorvanta::UI
