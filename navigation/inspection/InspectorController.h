#pragma once

#include <vector>

#include "core/SingletonComponent.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/runtime/Routine.h"
#include "interaction/SimpleAction.h"
#include "navigation/inspection/InspectionTarget.h"

namespace Quorvanta::ViewHandling {

// The scene's ordered list of inspection targets, each with an optional cover (a simple
// action opened before the camera flies there). A scene singleton.
class InspectorController : public SingletonComponent<InspectorController> {
 public:
  QV_CLONEABLE(InspectorController)

  // At start the list becomes every active target at or below this object.
  bool AutomaticallyGrabInspectorLocations = true;
  std::vector<engine::Ref<InspectionTarget>> InspectorObjectList;
  std::vector<engine::Ref<InspectionTarget>> PersistentJumpLinks;
  std::vector<engine::Ref<InteractionSystem::SimpleAction>> covers;
  // The last chosen target and the target on its parent object.
  engine::Ref<InspectionTarget> CurrentInspectorObject;
  engine::Ref<InspectionTarget> CurrentParent;
  // Marker placed next to the chosen button.
  engine::Ref<engine::SceneObject> ButtonHighlight;
  std::vector<engine::Ref<engine::Transform>> TeleportButtons;

  // With an inspection camera: SetInspectorObject(-1, objectId).
  void SetInspectorObject(int objectId);
  // Opens cover `coverId` (when on) and flies to target `objectId`, to its parent target
  // first when its parent object carries one. Before start the choice is kept and made
  // at start. An object index outside the list does nothing.
  void SetInspectorObject(int coverId, int objectId);
  // The list entry, or null outside the list.
  InspectionTarget* GetInspectionTargetAt(int index) const;
  // Entry v of PersistentJumpLinks (v > 0), or the last chosen target (v = 0), becomes
  // the camera's target.
  void SetInspectorObjectToPersistentJumpLink(int selectedIndex);
  // Moves ButtonHighlight next to button `index`; nothing outside the list.
  void UpdateButtonHighlight(int index);

  bool sceneLoaded() const { return sceneLoaded_; }
  // Makes `target` the current target, enabling the previous one's child colliders (and
  // its parent's) again.
  void ChangeCurrent(InspectionTarget* target);

  void RemapRefs(const engine::RefRemap& remap) override;

 protected:
  void Start() override;

 private:
  engine::Routine FlyAfterParent(engine::Ref<InspectionTarget> entry);

  engine::Ref<InteractionSystem::SimpleAction> blockingCover;
  int defaultId = 0;
  int targetObjectIDForWhenSceneLoaded = -1;
  int targetCoverIDForWhenSceneLoaded = -1;
  bool sceneLoaded_ = false;
  engine::RoutineHandle flight_;
};

}  // namespace Quorvanta::ViewHandling
