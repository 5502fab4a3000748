#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "interaction/ActionObject.h"

namespace Quorvanta::InteractionSystem {

// A step made of other steps: it finishes when all its children have finished, or when
// all have reached one named state (the group then enters that state first).
class GroupAction : public ActionObject {
 public:
  QV_CLONEABLE(GroupAction)

  GroupAction() = default;
  GroupAction(const GroupAction& other);

  std::vector<engine::Ref<ActionObject>> ChildActions;
  std::vector<std::string> childActionIDs;

  // Children by id (a rescan once for an unknown one), else the action objects of the
  // group's active descendants.
  void FindChildActions();
  void Initialize() override;
  void ResetAction(bool isRewind) override;
  void ToggleTrainer(bool trainerOn) override;
  void ChildActionFinished(const std::string& stateName = "") override;
  bool CheckChildrenFinished() const;
  bool CheckChildrenFinished(const std::string& stateName) const;
  void StateChange(ActionState value) override;

 protected:
  void Start() override;

 private:
  std::vector<ActionObject*> Present() const;
  void AdoptDescendants(bool initialise);
};

}  // namespace Quorvanta::InteractionSystem
