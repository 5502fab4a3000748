/*
 * Captures a transform tree as a pose tree and can later match pose nodes to transforms again. The
 * constructor, AddChildren and AddChild call one another until the leaves are reached, storing
 * children in sibling order. AddTargetsToChildren relies on that order, since it pairs nodes by
 * index alone.
 */
#include "interaction/ActionPose.h"

#include "engine/core/RefRemap.h"
#include "engine/core/SceneObject.h"
#include "interaction/VectorText.h"

namespace Quorvanta::InteractionSystem {

const engine::Vector3 ActionPose::MISSING_SCALE(-1000.0f, -1000.0f, -1000.0f);

ActionPose::ActionPose(engine::SceneObject* go, bool legacyPoseCreation) {
  legacy = legacyPoseCreation;
  // A null object leaves the defaults: no children, no target, and a scale of MISSING_SCALE.
  if (go == nullptr) return;
  engine::Transform* t = go->transform();
  position = t->localPosition();
  rotation = t->localRotation().eulerAngles();
  scale = t->localScale();
  poseTarget = t;
  poseName = "Start";
  AddChildren(t, legacyPoseCreation);
  childrenHaveTargets = true;
}

// Appends without clearing, so calling it again on a pose that already holds three children for
// the same transform leaves six.
void ActionPose::AddChildren(engine::Transform* goTransform, bool legacyPoseCreation) {
  if (goTransform == nullptr) return;
  for (int32_t i = 0; i < goTransform->childCount(); ++i) {
    children.push_back(AddChild(goTransform->GetChild(i), legacyPoseCreation));
  }
}

ActionPose ActionPose::AddChild(engine::Transform* childTransform, bool legacyPoseCreation) {
  return ActionPose(childTransform != nullptr ? childTransform->sceneObject() : nullptr,
                    legacyPoseCreation);
}

void ActionPose::AddTargetsToChildren() {
  engine::Transform* target = poseTarget.get();
  for (size_t k = 0; k < children.size(); ++k) {
    // With three child poses but two child transforms, the third keeps whatever target it had, and
    // its own children are still visited.
    if (target != nullptr && target->childCount() > static_cast<int32_t>(k)) {
      children[k].poseTarget = target->GetChild(static_cast<int32_t>(k));
    }
    children[k].AddTargetsToChildren();
  }
  childrenHaveTargets = true;
}

// Only child counts are compared; names, targets and transform values may differ.
bool ActionPose::AreHierarchiesMatching(const ActionPose& first, const ActionPose& second) {
  if (first.children.size() != second.children.size()) return false;
  for (size_t k = 0; k < first.children.size(); ++k) {
    if (first.children[k].children.size() != second.children[k].children.size()) return false;
    if (!AreHierarchiesMatching(first.children[k], second.children[k])) return false;
  }
  return true;
}

std::string ActionPose::ToString() const {
  const engine::Transform* target = poseTarget.get();
  const std::string name = target != nullptr ? target->sceneObject()->name() : "NULL";
  return name + " posed as \"" + poseName + "\": P:" + VectorText(position) +
         " R:" + VectorText(rotation) + ", S:" + VectorText(scale);
}

void ActionPose::RemapRefs(const engine::RefRemap& remap) {
  remap(poseTarget);
  for (ActionPose& child : children)
    child.RemapRefs(remap);
}

}  // namespace Quorvanta::InteractionSystem
