#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/text/Text.h"
#include "interaction/ActionInfo.h"

namespace Quorvanta::InteractionSystem {

// A developer harness that walks a list of action objects one step at a time: it
// activates the current step, moves the main camera to the entry's viewpoint, shows
// "Step N: text", and enables its button once any step raises the app event "Complete".
// After the last entry it hands the button to `nextStage` and deactivates itself.
// An empty list is not supported.
class ActionObjectTest : public engine::Behaviour {
 public:
  QV_CLONEABLE(ActionObjectTest)

  ActionObjectTest() = default;
  ActionObjectTest(const ActionObjectTest& other);

  std::vector<ActionInfo> info;
  int32_t listIndex = 0;
  engine::Delegate<> action;
  engine::Ref<ActionObject> newObj;
  engine::Ref<engine::Text> actionText;
  engine::Ref<engine::Button> actionButton;
  engine::Ref<ActionObjectTest> nextStage;

  // Deactivates the current step, advances and activates the next.
  void NextAction();
  // The button's click runs NextAction.
  void ListenForNextAction();
  // Makes the button interactable.
  void UserConfirm();
  // The id-th action object component of obj (null when there is none), kept in newObj.
  ActionObject* FindAction(int32_t id, engine::SceneObject* obj);
  // Moves the main camera to pos when elsewhere; turns it to the Euler angles rot when
  // its own differ.
  static void SetCameraPosition(const engine::Vector3& pos, const engine::Vector3& rot);

 protected:
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;

 private:
  void Begin();
  void ShowStep();
};

}  // namespace Quorvanta::InteractionSystem
