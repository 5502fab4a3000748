#include "interaction/HighlightCamera.h"

#include "core/SystemModule.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"

namespace Quorvanta::InteractionSystem {

void HighlightCamera::Start() {
  if (auto* camera = sceneObject()->GetComponent<engine::Camera>())
    camera->depthTextureMode = engine::DepthTextureMode::None;
}

QV_REGISTER_TYPES(HighlightCamera) {
  engine::RegisterClass<HighlightCamera>("Quorvanta.InteractionSystem.HighlightCamera",
                                         kSystemModule, registry)
      .Field("highlightColor", &HighlightCamera::highlightColor)
      .Field("obscuredOutlineColor", &HighlightCamera::obscuredOutlineColor)
      .Field("obscuredGeometryColor", &HighlightCamera::obscuredGeometryColor)
      .Field("highlightThickness", &HighlightCamera::highlightThickness)
      .Field("wireHighlightThickness", &HighlightCamera::wireHighlightThickness)
      .Field("mergeAngle", &HighlightCamera::mergeAngle);
}

}  // namespace Quorvanta::InteractionSystem
