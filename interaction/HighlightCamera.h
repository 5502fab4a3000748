#pragma once

#include "core/SingletonComponent.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

namespace Quorvanta::InteractionSystem {

class SelectionOutline;

// Highlight settings on the main camera; the flat camera rig adds one to its main
// camera. At start the camera stops producing a depth texture, which nothing here
// samples. It draws the outline of what the input devices have selected (the targets
// of the selection overlay) for its camera, as a screen-space outline after the camera's
// picture: in `highlightColor` where the object shows, and where something stands in
// front of it, its hidden geometry in `obscuredGeometryColor` with its outline in
// `obscuredOutlineColor`.
class HighlightCamera : public SingletonComponent<HighlightCamera> {
 public:
  QV_CLONEABLE(HighlightCamera)

  engine::Color highlightColor = engine::Color(0.97f, 0.58f, 0.11f, 1.0f);
  engine::Color obscuredOutlineColor = engine::Color(0.97f, 0.58f, 0.11f, 0.2f);
  engine::Color obscuredGeometryColor = engine::Color(1.0f, 0.74f, 0.36f, 1.0f);
  float highlightThickness = 0.01f;
  float wireHighlightThickness = 0.005f;
  float mergeAngle = 69.0f;

 protected:
  void Start() override;
  void LateUpdate() override;

 private:
  engine::Ref<SelectionOutline> outline_;
};

}  // namespace Quorvanta::InteractionSystem
