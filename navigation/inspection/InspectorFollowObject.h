#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "navigation/inspection/InspectionTarget.h"

namespace Quorvanta::ViewHandling {

// A target that travels with a moving object: it sits on `follow` and faces between the
// forward directions of the two path ends, by how far along it is. The camera chases it.
class InspectorFollowObject : public InspectionTarget {
 public:
  QV_CLONEABLE(InspectorFollowObject)

  // The two ends of the path (at least two entries).
  std::vector<engine::Ref<engine::Transform>> path;
  // The object travelled with.
  engine::Ref<engine::Transform> follow;

  bool move() const { return move_; }
  // Switching from false to true acts like a pointer click on the target.
  void move(bool value);

  void RemapRefs(const engine::RefRemap& remap) override;

 protected:
  void Update() override;

 private:
  bool move_ = false;
  bool warnedPath_ = false;
};

}  // namespace Quorvanta::ViewHandling
