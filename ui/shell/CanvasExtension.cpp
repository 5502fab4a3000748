/*
 * Makes one canvas resemble another by copying rectangle placement, scaler settings and render
 * mode. Both public functions go through CopyCommon, which returns the target's scaler when the
 * source has one. Copy ignores that result, while CopySettingsToOtherCanvas uses it to decide
 * whether the scale factors are copied as well. Null arguments are refused before anything
 * changes.
 */
#include "ui/shell/CanvasExtension.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasScaler.h"
#include "engine/ui/events/GraphicRaycaster.h"
#include "engine/ui/rect/RectTransform.h"

namespace Quorvanta::UI::CanvasExtension {

namespace {

template <class T>
T* GetOrAdd(engine::SceneObject* object) {
  // Reusing a component that is already there lets a copy be repeated on the same target without
  // stacking duplicates.
  T* found = object->GetComponent<T>();
  return found ? found : object->AddComponent<T>();
}

// The shared part: placement, ray caster, scaler settings and render mode.
engine::CanvasScaler* CopyCommon(const engine::Canvas* canvas, engine::Canvas* other) {
  engine::SceneObject* target = other->sceneObject();
  const auto* from = dynamic_cast<const engine::RectTransform*>(canvas->transform());
  if (from != nullptr) {
    if (target->GetComponent<engine::RectTransform>() == nullptr)
      target->AddComponent<engine::RectTransform>();
    // The transform is read after the add above, so that it is the RectTransform and the cast
    // succeeds.
    auto* to = dynamic_cast<engine::RectTransform*>(target->transform());
    to->position(from->position());
    to->sizeDelta(from->sizeDelta());
    to->anchorMin(from->anchorMin());
    to->anchorMax(from->anchorMax());
    to->pivot(from->pivot());
    to->rotation(from->rotation());
    to->localScale(from->localScale());
  }
  GetOrAdd<engine::GraphicRaycaster>(target);
  // Stays null when the source has no scaler; a scaler already on the target then keeps its
  // settings.
  engine::CanvasScaler* copied = nullptr;
  if (const auto* scaler = canvas->GetComponent<engine::CanvasScaler>()) {
    copied = GetOrAdd<engine::CanvasScaler>(target);
    copied->uiScaleMode = scaler->uiScaleMode;
    copied->referenceResolution = scaler->referenceResolution;
    copied->screenMatchMode = scaler->screenMatchMode;
    copied->matchWidthOrHeight = scaler->matchWidthOrHeight;
    copied->referencePixelsPerUnit = scaler->referencePixelsPerUnit;
  }
  other->renderMode(canvas->renderMode());
  return copied;
}

}  // namespace

engine::Canvas* Copy(engine::Canvas* canvas, engine::SceneObject* target) {
  if (canvas == nullptr || target == nullptr) return nullptr;
  engine::Canvas* other = GetOrAdd<engine::Canvas>(target);
  CopyCommon(canvas, other);
  return other;
}

void CopySettingsToOtherCanvas(engine::Canvas* canvas, engine::Canvas* other) {
  if (canvas == nullptr || other == nullptr) return;
  if (engine::CanvasScaler* scaler = CopyCommon(canvas, other)) {
    // Needs no null test: CopyCommon returned a scaler, which it does only when the source has
    // one.
    const auto* source = canvas->GetComponent<engine::CanvasScaler>();
    scaler->scaleFactor = source->scaleFactor;
    other->scaleFactor(canvas->scaleFactor());
  }
  other->targetDisplay = canvas->targetDisplay;
  other->worldCamera(canvas->worldCamera());
  other->planeDistance(canvas->planeDistance());
}

}  // namespace Quorvanta::UI::CanvasExtension
