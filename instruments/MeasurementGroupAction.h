#pragma once

#include <string>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "instruments/MeasurementType.h"
#include "interaction/GroupAction.h"

namespace engine {
class SceneObject;
}

namespace Quorvanta::Instruments {

class MeasurementAction;

// A group step whose children are measurement points: it finishes when the open probe
// tool's probes sit on its children, on distinct nodes.
class MeasurementGroupAction : public InteractionSystem::GroupAction {
 public:
  QV_CLONEABLE(MeasurementGroupAction)

  MeasurementGroupAction() = default;
  MeasurementGroupAction(const MeasurementGroupAction& other);

  std::string probeToolName;
  MeasurementType measurementType = MeasurementType::Off;
  std::vector<engine::Ref<engine::SceneObject>> measurementActions;
  // The children that are measurement points; other children are skipped (and logged).
  std::vector<engine::Ref<MeasurementAction>> _measurementActions;

  void Initialize() override;
  void ResetAction(bool isRewind) override;
  void ToggleTrainer(bool trainerOn) override;
  void OnFinish() override;
  void CheckProbeTargets();

  void RemapRefs(const engine::RefRemap& remap) override;

 protected:
  void OnDisable() override;

 private:
  void SetChildHighlighting();
  bool IsChild(engine::SceneObject* object) const;
  engine::Delegate<> listener_;
  std::string listenedAll_;
  std::string listenedOne_;
};

}  // namespace Quorvanta::Instruments
