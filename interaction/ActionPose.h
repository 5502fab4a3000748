#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

namespace engine {
class SceneObject;
}

namespace Quorvanta::InteractionSystem {

// A recorded pose of an object hierarchy: local position, Euler angles and scale of a
// transform and, recursively, of its children.
struct ActionPose {
  enum class TargetType : int32_t { Single = 0, Hierarchy = 1 };
  // A scale equal to this was not recorded: pose paths leave the scale alone.
  static const engine::Vector3 MISSING_SCALE;

  std::vector<ActionPose> children;
  std::string poseName;
  engine::Vector3 position;
  engine::Vector3 rotation;
  engine::Vector3 scale = MISSING_SCALE;
  bool legacy = true;
  engine::Ref<engine::Transform> poseTarget;
  TargetType targetType = TargetType::Hierarchy;
  bool childrenHaveTargets = false;

  ActionPose() = default;
  // The pose of `go` and its whole subtree, every node named "Start".
  explicit ActionPose(engine::SceneObject* go, bool legacyPoseCreation = false);

  void AddChildren(engine::Transform* goTransform, bool legacyPoseCreation);
  static ActionPose AddChild(engine::Transform* childTransform, bool legacyPoseCreation);
  // Child pose k takes child k of poseTarget (when there is one), recursively.
  void AddTargetsToChildren();
  // The two pose trees have the same shape.
  static bool AreHierarchiesMatching(const ActionPose& first, const ActionPose& second);
  std::string ToString() const;
  void RemapRefs(const engine::RefRemap& remap);
};

}  // namespace Quorvanta::InteractionSystem
