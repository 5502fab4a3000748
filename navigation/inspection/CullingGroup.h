#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Light.h"
#include "navigation/inspection/OcclusionShape.h"

namespace Quorvanta::ViewHandling {

// Objects hidden and shown together by a culling area: hiding moves each of them (not
// their children) to the invisible layer, showing back to the default layer.
class CullingGroup : public engine::Behaviour {
 public:
  QV_CLONEABLE(CullingGroup)

  static constexpr int visibleLayer = 0;
  static constexpr int invisibleLayer = 19;

  std::vector<engine::Ref<engine::SceneObject>> objectsToCull;
  // Authoring data; not read at run time.
  std::vector<engine::Ref<engine::SceneObject>> exceptions;
  std::vector<engine::Ref<engine::SceneObject>> extraObjects;
  std::vector<engine::Ref<engine::Light>> lightsToCull;
  bool invert = false;
  std::vector<OcclusionShape> shapes;
  float maxSize = 3.0f;

  void DisableRenderers();
  void EnableRenderers();

  void RemapRefs(const engine::RefRemap& remap) override;
};

}  // namespace Quorvanta::ViewHandling
