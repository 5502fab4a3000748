#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "interaction/PlacementAction.h"
#include "interaction/TweenerItem.h"

namespace Quorvanta::Instruments {

class WireMesh;

// The placement of a wire: the learner drags its free end (the mouse node); once the step
// is finished every control point glides to its guide node, with points added or removed
// so that the wire has one per guide node. A failed drop sends the free end back.
class WirePlacementAction : public InteractionSystem::PlacementAction {
 public:
  QV_CLONEABLE(WirePlacementAction)

  using Tweens = std::vector<std::shared_ptr<InteractionSystem::TweenerItem>>;

  std::vector<engine::Ref<engine::Transform>> anchoredNodes;
  engine::Ref<engine::Transform> mouseNode;
  std::vector<engine::Ref<engine::Transform>> guideNodes;
  float snapTweenTime = 0.0f;

  // Position, rotation and scale tweens of movingNode onto endNode's local pose (both
  // under the wire).
  Tweens BuildNodeTween(engine::Transform* movingNode, engine::Transform* endNode,
                        const std::string& tweenName) const;
  void PurgeExcessNodes() {}

  using PlacementAction::Interact;
  void Interact() override;
  void SnapToStart() override;
  void InitPlacementAction(const std::string& eventName) override;
  void OnPlaceActions() override;

  WireMesh* wire() const { return wire_.get(); }
  engine::SceneObject* startNode() const { return startNode_.get(); }

  void RemapRefs(const engine::RefRemap& remap) override;

 protected:
  void Start() override;

 private:
  void RemoveFromTweenList(const Tweens& tweens);

  engine::Ref<WireMesh> wire_;
  engine::Ref<engine::SceneObject> startNode_;
  Tweens snapTweens_;
  Tweens finishTweens_;
};

}  // namespace Quorvanta::Instruments
