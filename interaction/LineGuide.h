#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vector3.h"
#include "engine/render/LineRenderer.h"

namespace Quorvanta::InteractionSystem {

// A segment that line-constrained drags follow.
class LineGuide : public engine::Behaviour {
 public:
  QV_CLONEABLE(LineGuide)

  engine::Ref<engine::SceneObject> start;
  engine::Ref<engine::SceneObject> end;
  engine::Ref<engine::LineRenderer> lineRenderer;

  // The world point of the segment closest to `objLocation`; a zero-length guide (or one
  // missing an end) gives its start.
  engine::Vector3 getClosestPointOnLine(const engine::Vector3& objLocation) const;
  void setToLine(engine::SceneObject* obj) const;
  // Authoring preview: the line renderer's two positions at the ends.
  void DrawPreview();
  void RemapRefs(const engine::RefRemap& remap) override;
};

}  // namespace Quorvanta::InteractionSystem
