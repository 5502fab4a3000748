#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "navigation/inspection/CullingGroup.h"
#include "navigation/inspection/OcclusionShape.h"

namespace Quorvanta::ViewHandling {

// A set of boxes that hides its groups while the main camera is inside them
// (CullWhenInArea) or outside them (CullWhenOutsideArea).
class CullingArea : public engine::Behaviour {
 public:
  QV_CLONEABLE(CullingArea)

  enum class Type : int32_t { CullWhenInArea = 0, CullWhenOutsideArea = 1 };

  Type type = Type::CullWhenInArea;
  std::vector<engine::Ref<CullingGroup>> groups;
  std::vector<OcclusionShape> shapes;

  void EvaluateStatus(const engine::Vector3& position);
  void DisableRenderers();
  void EnableRenderers();
  bool isCulled() const { return isCulled_; }

  void RemapRefs(const engine::RefRemap& remap) override;

 protected:
  void Start() override;

 private:
  bool isCulled_ = false;
};

}  // namespace Quorvanta::ViewHandling
