/*
 * Fits a box collider to its canvas every frame: Awake finds or adds the collider, and LateUpdate
 * copies the size into it.
 */
#include "navigation/vr/VrCanvas.h"

#include "core/SystemModule.h"
#include "engine/core/RefRemap.h"
#include "engine/physics/BoxCollider.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/rect/RectTransform.h"
#include "ui/shell/RectTransformExtension.h"

namespace Quorvanta::VR {

QV_REGISTER_TYPES(VrCanvas) {
  engine::RegisterClass<VrCanvas>("Quorvanta.VR.VrCanvas", kSystemModule, registry)
      .Base<engine::Behaviour>();
}

void VrCanvas::Awake() {
  // The cast gives null for a plain transform, and LateUpdate then does nothing.
  rect = dynamic_cast<engine::RectTransform*>(transform());
  engine::BoxCollider* box = GetComponent<engine::BoxCollider>();
  if (box == nullptr) box = sceneObject()->AddComponent<engine::BoxCollider>();
  boxCollider = box;
}

// Running after the frame's Update calls, this picks up size changes made in them.
void VrCanvas::LateUpdate() {
  engine::BoxCollider* box = boxCollider.get();
  if (box == nullptr || !rect) return;
  const engine::Vector2 proper = UI::RectTransformExtension::GetProperSize(rect.get());
  // Only the size is written; the centre stays as it was.
  box->size = engine::Vector3(proper.x, proper.y, 1.0f);
}

void VrCanvas::RemapRefs(const engine::RefRemap& remap) {
  remap(rect);
  remap(boxCollider);
}

}  // namespace Quorvanta::VR
